#include "posix/terminal_keyboard.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <future>
#include <thread>

#include "errors/program_stop.h"
#include "posix/raw_mode.h"
#include "posix/testing/pseudo_terminal.h"
#include "testing/blocked_call.h"

namespace dirweave {
namespace {

using namespace std::chrono_literals;

Key Of(KeyKind kind) { return Key::Of(kind); }
Key Char(int character) { return Key::Char(static_cast<std::uint8_t>(character)); }

/// A keyboard on the terminal side of a pseudo-terminal in raw mode.
class TerminalKeyboardTest : public testing::Test {
 protected:
  TerminalKeyboardTest()
      : raw_(pty_.terminal()), keyboard_(pty_.terminal(), Charset::kUtf8, signals_, [this] {
          if (++refreshes_ == 1) refreshed_.set_value();
        }) {}

  /// Sends `number` to this thread once it is seen waiting for input in ReadKey, so that the
  /// signal lands during the wait.
  std::thread SignalDuringTheWait(int number) {
    const pthread_t reader = pthread_self();
    const pid_t readerId = gettid();
    return std::thread([reader, readerId, number] {
      EXPECT_TRUE(test::WaitUntilBlockedIn(getpid(), readerId, SYS_ppoll)) << "no wait began";
      pthread_kill(reader, number);
    });
  }

  test::PseudoTerminal pty_;
  RawMode raw_;
  Signals signals_;
  int refreshes_ = 0;
  std::promise<void> refreshed_;  ///< kept at the first repaint
  TerminalKeyboard keyboard_;
};

TEST_F(TerminalKeyboardTest, TypedBytesBecomeKeys) {
  pty_.Type("a\xC3\xA9\x1b[D\x1b[1;5C\r");
  EXPECT_EQ(keyboard_.ReadKey(), Char('a'));
  EXPECT_EQ(keyboard_.ReadKey(), Char(130));
  EXPECT_EQ(keyboard_.ReadKey(), Of(KeyKind::kLeft));
  EXPECT_EQ(keyboard_.ReadKey(), Of(KeyKind::kWordRight));
  EXPECT_EQ(keyboard_.ReadKey(), Of(KeyKind::kEnter));
}

TEST_F(TerminalKeyboardTest, BytesReadElsewhereComeBeforeTheTerminalsAndInOrder) {
  pty_.Type("z\r\r\r");  // keys enough for the reads, whatever comes first
  keyboard_.TakeTyped("a\xC3");
  keyboard_.TakeTyped("\xA9\x1b[D");
  EXPECT_EQ(keyboard_.ReadKey(), Char('a'));
  EXPECT_EQ(keyboard_.ReadKey(), Char(130));
  EXPECT_EQ(keyboard_.ReadKey(), Of(KeyKind::kLeft));
  EXPECT_EQ(keyboard_.ReadKey(), Char('z'));
}

TEST_F(TerminalKeyboardTest, SignalKeysAndFlowControlKeysArriveAsKeys) {
  pty_.Type("\x13\x11\x1a\x1c\x03");
  EXPECT_EQ(keyboard_.ReadKey(), Char(19));
  EXPECT_EQ(keyboard_.ReadKey(), Char(17));
  EXPECT_EQ(keyboard_.ReadKey(), Char(26));
  EXPECT_EQ(keyboard_.ReadKey(), Of(KeyKind::kRight));
  EXPECT_EQ(keyboard_.ReadKey(), Of(KeyKind::kBreak));
  EXPECT_FALSE(signals_.AnyPending());
}

TEST_F(TerminalKeyboardTest, ALoneEscIsTheEscKey) {
  pty_.Type("\x1b");
  EXPECT_EQ(keyboard_.ReadKey(), Of(KeyKind::kEscape));
  pty_.Type("x");
  EXPECT_EQ(keyboard_.ReadKey(), Char('x'));
}

TEST_F(TerminalKeyboardTest, ASequenceSplitOverTwoWritesIsOneKey) {
  pty_.Type("\x1b[");
  pty_.Type("3~");
  EXPECT_EQ(keyboard_.ReadKey(), Of(KeyKind::kDelete));
}

TEST_F(TerminalKeyboardTest, AnInterruptDuringTheWaitIsTheBreakKey) {
  std::thread sender = SignalDuringTheWait(SIGINT);
  EXPECT_EQ(keyboard_.ReadKey(), Of(KeyKind::kBreak));
  sender.join();
  EXPECT_FALSE(signals_.InterruptPending());
}

TEST_F(TerminalKeyboardTest, AStopRequestDuringTheWaitThrowsProgramStop) {
  std::thread sender = SignalDuringTheWait(SIGTERM);
  EXPECT_THROW(keyboard_.ReadKey(), ProgramStop);
  sender.join();
  EXPECT_TRUE(signals_.StopRequested());
}

TEST_F(TerminalKeyboardTest, AStopRequestComesBeforeKeysTypedAhead) {
  pty_.Type("abc");
  raise(SIGHUP);
  EXPECT_THROW(keyboard_.ReadKey(), ProgramStop);
}

TEST_F(TerminalKeyboardTest, AResizeRepaintsAndTheWaitGoesOn) {
  // The key is typed once the repaint is done (or never comes): the wait must go on after it.
  std::future<void> repainted = refreshed_.get_future();
  std::thread sender = SignalDuringTheWait(SIGWINCH);
  std::thread typist([this, &repainted] {
    repainted.wait_for(20s);
    pty_.Type("k");
  });
  EXPECT_EQ(keyboard_.ReadKey(), Char('k'));
  sender.join();
  typist.join();
  EXPECT_EQ(refreshes_, 1);
}

TEST_F(TerminalKeyboardTest, DiscardingDropsWhatWasTypedAhead) {
  pty_.Type("abc\x1b[");
  ASSERT_TRUE(pty_.WaitForTypedInput());
  EXPECT_EQ(keyboard_.ReadKey(), Char('a'));  // the rest is now with the decoder or the terminal
  keyboard_.DiscardTypeAhead();
  pty_.Type("z");
  EXPECT_EQ(keyboard_.ReadKey(), Char('z'));
}

TEST_F(TerminalKeyboardTest, ATerminalThatGoesAwayStopsTheProgram) {
  pty_.HangUp();
  EXPECT_THROW(keyboard_.ReadKey(), ProgramStop);
}

}  // namespace
}  // namespace dirweave
