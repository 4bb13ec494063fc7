#include "posix/break_key_watch.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <string_view>

#include "posix/raw_mode.h"
#include "posix/testing/pseudo_terminal.h"

namespace dirweave {
namespace {

using namespace std::chrono_literals;

int TypedAhead(int fd) {
  int count = 0;
  ioctl(fd, FIONREAD, &count);
  return count;
}

/// The watch on a pseudo-terminal in the modes of the conversion.
class BreakKeyWatchTest : public ::testing::Test {
 protected:
  BreakKeyWatchTest() : raw_(pty_.terminal()), watch_(signals_) { raw_.NeverWaitForKeys(); }

  void Type(const std::string& keys) {
    pty_.Type(keys);
    ASSERT_TRUE(pty_.WaitForTypedInput());
  }
  /// Looks at the stops as often as the file layer does for about 256 KiB of listing.
  StopCause LookedAtFor256KiB() {
    StopCause cause = StopCause::kNone;
    for (int look = 0; look < BreakKeyWatch::kLooksPerKeyCheck; ++look) cause = watch_.Pending();
    return cause;
  }

  test::PseudoTerminal pty_;
  Signals signals_;
  RawMode raw_;
  BreakKeyWatch watch_;
};

TEST_F(BreakKeyWatchTest, CtrlCAmongOtherKeysIsTheBreakKeyOnceWatched) {
  Type("ab\x03z");
  EXPECT_EQ(LookedAtFor256KiB(), StopCause::kNone) << "the form's keys are not the watch's";
  EXPECT_GT(TypedAhead(pty_.terminal()), 0);
  watch_.Watch(pty_.terminal());
  EXPECT_EQ(LookedAtFor256KiB(), StopCause::kBreakKey);
  EXPECT_EQ(TypedAhead(pty_.terminal()), 0) << "every key typed was read";
  EXPECT_EQ(signals_.Pending(), StopCause::kBreakKey) << "the same stop for everyone";
}

TEST_F(BreakKeyWatchTest, OtherKeysAreDiscardedAndTheWorkGoesOn) {
  watch_.Watch(pty_.terminal());
  Type("touch LEAKED\r");
  EXPECT_EQ(LookedAtFor256KiB(), StopCause::kNone);
  EXPECT_EQ(TypedAhead(pty_.terminal()), 0);
}

TEST_F(BreakKeyWatchTest, ARepaintRequestFoundAtALookIsHandedOnOnce) {
  int repaints = 0;
  watch_.Watch(pty_.terminal(), [&] { ++repaints; });
  raise(SIGWINCH);
  EXPECT_EQ(LookedAtFor256KiB(), StopCause::kNone);
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(LookedAtFor256KiB(), StopCause::kNone);
  EXPECT_EQ(repaints, 1);
}

TEST_F(BreakKeyWatchTest, AWaitForAFileEndsAtCtrlC) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  watch_.Watch(pty_.terminal());
  Type("x");
  EXPECT_EQ(watch_.WaitUntilReady(ends[0], Readiness::kReadable, std::nullopt),
            DescriptorStops::WaitEnd::kNotReady)
      << "another key wakes the wait, which then goes on";
  EXPECT_EQ(watch_.WaitUntilReady(ends[0], Readiness::kReadable, 20ms),
            DescriptorStops::WaitEnd::kNotReady);
  Type("\x03");
  EXPECT_EQ(watch_.WaitUntilReady(ends[0], Readiness::kReadable, std::nullopt),
            DescriptorStops::WaitEnd::kStopPending);
  close(ends[0]);
  close(ends[1]);
}

TEST_F(BreakKeyWatchTest, ATerminalThatHasGoneIsNoLongerWatched) {
  watch_.Watch(pty_.terminal());
  pty_.HangUp();
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_EQ(watch_.WaitUntilReady(ends[0], Readiness::kReadable, std::nullopt),
            DescriptorStops::WaitEnd::kNotReady);
  // Not woken by the terminal again: the wait lasts until its limit.
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(watch_.WaitUntilReady(ends[0], Readiness::kReadable, 50ms),
            DescriptorStops::WaitEnd::kNotReady);
  EXPECT_GE(std::chrono::steady_clock::now() - before, 50ms);
  close(ends[0]);
  close(ends[1]);
}

/// The watch while the form is asked: the terminal in the form's raw mode, where a read waits
/// for a key, watched only while a write waits; what it reads is kept for the keyboard.
class WatchWhileWritingTest : public ::testing::Test {
 protected:
  WatchWhileWritingTest() : raw_(pty_.terminal()), watch_(signals_) {
    EXPECT_EQ(pipe(ends_), 0);
    watch_.WatchWhileWriting(pty_.terminal(), [this](std::string_view typed) { kept_ += typed; });
  }
  ~WatchWhileWritingTest() override {
    close(ends_[0]);
    close(ends_[1]);
  }
  void Type(const std::string& keys) {
    pty_.Type(keys);
    ASSERT_TRUE(pty_.WaitForTypedInput());
  }
  /// A wait as a write's for a display that has no room: for a pipe that nobody writes.
  DescriptorStops::WaitEnd WaitAsAWrite() {
    return watch_.WaitUntilReady(ends_[0], Readiness::kReadable, std::nullopt);
  }

  test::PseudoTerminal pty_;
  Signals signals_;
  RawMode raw_;
  BreakKeyWatch watch_;
  int ends_[2] = {-1, -1};
  std::string kept_;
};

/// Keys typed while a write waits, and how the wait ends.
struct TypedWhileWriting {
  const char* what;
  std::string typed;
  DescriptorStops::WaitEnd end;
};

class TypedWhileWritingTest : public WatchWhileWritingTest,
                              public ::testing::WithParamInterface<TypedWhileWriting> {};

TEST_P(TypedWhileWritingTest, TheKeysAreKeptForTheKeyboardAndCtrlCEndsTheWait) {
  Type(GetParam().typed);
  EXPECT_EQ(WaitAsAWrite(), GetParam().end);
  EXPECT_EQ(kept_, GetParam().typed);
  EXPECT_EQ(signals_.InterruptPending(), GetParam().end == DescriptorStops::WaitEnd::kStopPending);
  EXPECT_EQ(TypedAhead(pty_.terminal()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TypedWhileWritingTest,
    ::testing::Values(TypedWhileWriting{"Letters", "ab", DescriptorStops::WaitEnd::kNotReady},
                      TypedWhileWriting{"CtrlC", "a\x03", DescriptorStops::WaitEnd::kStopPending},
                      TypedWhileWriting{"CtrlCFirst",
                                        "\x03"
                                        "b",
                                        DescriptorStops::WaitEnd::kStopPending}),
    [](const auto& param) { return std::string(param.param.what); });

TEST_F(WatchWhileWritingTest, TheLooksAtTheStopsLeaveTheKeysToTheKeyboard) {
  Type("ab\x03");
  StopCause cause = StopCause::kNone;
  for (int look = 0; look < BreakKeyWatch::kLooksPerKeyCheck; ++look) cause = watch_.Pending();
  EXPECT_EQ(cause, StopCause::kNone);
  EXPECT_EQ(kept_, "");
  EXPECT_EQ(TypedAhead(pty_.terminal()), 3);
}

}  // namespace
}  // namespace dirweave
