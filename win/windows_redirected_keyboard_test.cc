// Tests of the keys from a redirected standard input.

#include "win/windows_redirected_keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "errors/error_numbers.h"
#include "errors/testing/error_of.h"
#include "win/testing/pipe.h"

namespace dirweave {
namespace {

using test::ErrorOf;

class WindowsRedirectedKeyboardTest : public testing::Test {
 protected:
  std::vector<Key> ReadKeys(int count) {
    std::vector<Key> keys;
    for (int i = 0; i < count; ++i) keys.push_back(keys_.ReadKey());
    return keys;
  }

  test::Pipe pipe_;
  ControlEvents events_;
  WindowsRedirectedKeyboard keys_{pipe_.readEnd.get(), events_};
};

TEST_F(WindowsRedirectedKeyboardTest, DecodesBytesAsUnderAUtf8Locale) {
  // The UTF-8 form of é is the key of its code page 437 character (130); a lone byte 130, not
  // UTF-8, is the key of that byte all the same; CR is Enter.
  pipe_.Send("a\xc3\xa9\x82\r");
  const std::vector<Key> expected{Key::Char('a'), Key::Char(130), Key::Char(130),
                                  Key::Of(KeyKind::kEnter)};
  EXPECT_EQ(ReadKeys(4), expected);
}

TEST_F(WindowsRedirectedKeyboardTest, ReadsNoFurtherThanTheKeysAskedFor) {
  pipe_.Send("x\rleft for the next reader");
  ReadKeys(2);
  EXPECT_EQ(pipe_.Waiting(), 24UL);
}

TEST_F(WindowsRedirectedKeyboardTest, TheEndOfTheInputIs62AgainAndAgain) {
  pipe_.Send("z\xc3");
  pipe_.writeEnd.Close();
  // The unfinished sequence's byte becomes a key of its own at the end.
  const std::vector<Key> expected{Key::Char('z'), KeyForByte(0xc3)};
  EXPECT_EQ(ReadKeys(2), expected);
  EXPECT_EQ(ErrorOf([&] { keys_.ReadKey(); }), error_number::kInputPastEnd);
  EXPECT_EQ(ErrorOf([&] { keys_.ReadKey(); }), error_number::kInputPastEnd);
}

}  // namespace
}  // namespace dirweave
