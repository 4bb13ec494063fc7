#include "posix/posix_redirected_keyboard.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "errors/error_numbers.h"
#include "errors/program_stop.h"
#include "errors/run_error.h"
#include "errors/testing/error_of.h"

namespace dirweave {
namespace {

Key Of(KeyKind kind) { return Key::Of(kind); }
Key Char(int character) { return Key::Char(static_cast<std::uint8_t>(character)); }

class PosixRedirectedKeyboardTest : public testing::Test {
 protected:
  PosixRedirectedKeyboardTest() {
    EXPECT_EQ(pipe(ends_), 0);
    UseCharset(Charset::kCp437);
  }
  void UseCharset(Charset charset) {
    keyboard_.emplace(ends_[0], charset, signals_, [this] { ++refreshes_; });
  }
  ~PosixRedirectedKeyboardTest() override {
    close(ends_[0]);
    EndInput();
  }
  void Write(const std::string& bytes) {
    ASSERT_EQ(write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void EndInput() {
    if (ends_[1] >= 0) close(ends_[1]);
    ends_[1] = -1;
  }
  int Waiting() const {
    int count = 0;
    ioctl(ends_[0], FIONREAD, &count);
    return count;
  }

  int ends_[2] = {-1, -1};
  Signals signals_;
  int refreshes_ = 0;
  std::optional<PosixRedirectedKeyboard> keyboard_;
};

TEST_F(PosixRedirectedKeyboardTest, EachByteIsTheKeyThatGivesIt) {
  Write("a\r\n\b\t\x1b\x03\x7f\xC8[D\x15");
  const Key expected[] = {Char('a'),
                          Of(KeyKind::kEnter),
                          Of(KeyKind::kCtrlEnter),
                          Of(KeyKind::kBackspace),
                          Of(KeyKind::kTab),
                          Of(KeyKind::kEscape),
                          Of(KeyKind::kBreak),
                          Char(127),
                          Char(200),
                          Char('['),
                          Char('D'),
                          Of(KeyKind::kEscape)};
  for (const Key& key : expected) EXPECT_EQ(keyboard_->ReadKey(), key);
}

TEST_F(PosixRedirectedKeyboardTest, TheEndOfInputIsRunError62EveryTime) {
  Write("x");
  EndInput();
  EXPECT_EQ(keyboard_->ReadKey(), Char('x'));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(test::ErrorOf([&] { keyboard_->ReadKey(); }), 62) << "at the end of input";
  }
}

TEST_F(PosixRedirectedKeyboardTest, InputIsReadByteByByteSoTheRestIsLeftToTheNextReader) {
  Write("ab\r\ntail");
  for (const Key expected : {Char('a'), Char('b'), Of(KeyKind::kEnter)}) {
    ASSERT_EQ(keyboard_->ReadKey(), expected);
  }
  EXPECT_EQ(Waiting(), 5);
  EXPECT_EQ(keyboard_->ReadKey(), Of(KeyKind::kCtrlEnter));
  EXPECT_EQ(Waiting(), 4);
}

TEST_F(PosixRedirectedKeyboardTest, SignalsActAsInAKeyWait) {
  Write("ab");
  raise(SIGINT);
  EXPECT_EQ(keyboard_->ReadKey(), Of(KeyKind::kBreak));
  EXPECT_EQ(keyboard_->ReadKey(), Char('a'));
  raise(SIGWINCH);
  EXPECT_EQ(keyboard_->ReadKey(), Char('b'));
  EXPECT_EQ(refreshes_, 1);
  raise(SIGTERM);
  EXPECT_THROW(keyboard_->ReadKey(), ProgramStop);
}

TEST_F(PosixRedirectedKeyboardTest, DiscardingKeepsTheScript) {
  Write("xy");
  EXPECT_EQ(keyboard_->ReadKey(), Char('x'));
  keyboard_->DiscardTypeAhead();
  EXPECT_EQ(keyboard_->ReadKey(), Char('y'));
}

TEST_F(PosixRedirectedKeyboardTest, UnderUtf8ACharacterOfCodePage437IsItsKey) {
  UseCharset(Charset::kUtf8);
  Write("Caf\xC3\xA9\xC3\r");
  EndInput();
  for (const Key expected :
       {Char('C'), Char('a'), Char('f'), Char(130), Char(0xC3), Key::Of(KeyKind::kEnter)}) {
    EXPECT_EQ(keyboard_->ReadKey(), expected);
  }
  EXPECT_EQ(test::ErrorOf([&] { keyboard_->ReadKey(); }), error_number::kInputPastEnd);
}

TEST_F(PosixRedirectedKeyboardTest, AnUnfinishedSequenceAtTheEndIsKeysThenError62) {
  UseCharset(Charset::kUtf8);
  Write("\xE2\x95");
  EndInput();
  EXPECT_EQ(keyboard_->ReadKey(), Char(0xE2));
  EXPECT_EQ(keyboard_->ReadKey(), Char(0x95));
  EXPECT_EQ(test::ErrorOf([&] { keyboard_->ReadKey(); }), error_number::kInputPastEnd);
}

}  // namespace
}  // namespace dirweave
