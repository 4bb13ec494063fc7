#include "posix/signals.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include "posix/emergency_restore.h"
#include "posix/input_wait.h"
#include "posix/raw_mode.h"
#include "posix/testing/pseudo_terminal.h"
#include "testing/blocked_call.h"
#include "testing/signal_name.h"

namespace dirweave {
namespace {

using namespace std::chrono_literals;

TEST(Signals, StopSignalsRequestAStopThatStays) {
  for (int number : {SIGTERM, SIGHUP}) {
    Signals signals;
    EXPECT_FALSE(signals.StopRequested());
    EXPECT_EQ(signals.StopSignal(), 0);
    raise(number);
    EXPECT_TRUE(signals.StopRequested());
    EXPECT_TRUE(signals.StopRequested());
    EXPECT_FALSE(signals.InterruptPending());
    EXPECT_TRUE(signals.AnyPending());
    EXPECT_EQ(signals.StopSignal(), number);
    EXPECT_EQ(signals.Pending(), StopCause::kStopRequest);
  }
}

TEST(Signals, TheFirstStopSignalIsTheOneTheProgramEndsBy) {
  Signals signals;
  raise(SIGHUP);
  raise(SIGTERM);
  EXPECT_EQ(signals.StopSignal(), SIGHUP);
}

TEST(Signals, AsTheFileLayersStopRequestAnInterruptIsTheBreakKeyAndAStopWins) {
  Signals signals;
  EXPECT_EQ(signals.Pending(), StopCause::kNone);
  raise(SIGWINCH);
  EXPECT_EQ(signals.Pending(), StopCause::kNone);
  raise(SIGINT);
  EXPECT_EQ(signals.Pending(), StopCause::kBreakKey);
  raise(SIGTERM);
  EXPECT_EQ(signals.Pending(), StopCause::kStopRequest);
}

TEST(Signals, AnInterruptIsTakenOnce) {
  Signals signals;
  EXPECT_FALSE(signals.TakeInterrupt());
  raise(SIGINT);
  EXPECT_TRUE(signals.InterruptPending());
  EXPECT_FALSE(signals.StopRequested());
  EXPECT_TRUE(signals.TakeInterrupt());
  EXPECT_FALSE(signals.TakeInterrupt());
  EXPECT_FALSE(signals.AnyPending());
}

TEST(Signals, ResizeAndContinueAskForARepaint) {
  for (int number : {SIGWINCH, SIGCONT}) {
    Signals signals;
    raise(number);
    EXPECT_TRUE(signals.AnyPending());
    EXPECT_TRUE(signals.TakeRefresh());
    EXPECT_FALSE(signals.TakeRefresh());
    EXPECT_FALSE(signals.StopRequested());
  }
}

TEST(Signals, HandlersDoNotRestartWaitsAndAreRemovedAfterwards) {
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  {
    Signals signals;
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT}) {
      struct sigaction now {};
      sigaction(number, nullptr, &now);
      EXPECT_NE(now.sa_handler, SIG_DFL) << number;
      EXPECT_EQ(now.sa_flags & SA_RESTART, 0) << number;
    }
    for (int number : {SIGPIPE, SIGXFSZ}) {
      struct sigaction ignored {};
      sigaction(number, nullptr, &ignored);
      EXPECT_EQ(ignored.sa_handler, SIG_IGN) << number;
    }
  }
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(Signals, ANewWatchStartsWithClearFlags) {
  {
    Signals signals;
    raise(SIGTERM);
  }
  Signals signals;
  EXPECT_FALSE(signals.StopRequested());
}

class InputWait : public testing::Test {
 protected:
  InputWait() { EXPECT_EQ(pipe(ends_), 0); }
  ~InputWait() override {
    close(ends_[0]);
    close(ends_[1]);
  }
  int ends_[2] = {-1, -1};
  Signals signals_;
};

TEST_F(InputWait, ReadyInputEndsTheWait) {
  ASSERT_EQ(write(ends_[1], "x", 1), 1);
  EXPECT_EQ(WaitForInput(ends_[0], std::nullopt, signals_), WaitOutcome::kReady);
}

TEST_F(InputWait, TheLimitEndsTheWait) {
  EXPECT_EQ(WaitForInput(ends_[0], 0ms, signals_), WaitOutcome::kTimedOut);
  EXPECT_EQ(WaitForInput(ends_[0], 5ms, signals_), WaitOutcome::kTimedOut);
}

TEST_F(InputWait, ASignalThatCameBeforeEndsTheWaitAtOnce) {
  raise(SIGWINCH);
  EXPECT_EQ(WaitForInput(ends_[0], std::nullopt, signals_), WaitOutcome::kSignalled);
}

TEST_F(InputWait, TheEndOfInputCountsAsReady) {
  close(ends_[1]);
  ends_[1] = -1;
  EXPECT_EQ(WaitForInput(ends_[0], std::nullopt, signals_), WaitOutcome::kReady);
}

using WaitEnd = DescriptorStops::WaitEnd;

TEST_F(InputWait, AFileWaitEndsAtOnceForAStopOrAnInterruptThatCameBefore) {
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
    Signals signals;
    raise(number);
    EXPECT_EQ(signals.WaitUntilReady(ends_[0], Readiness::kReadable, std::nullopt),
              WaitEnd::kStopPending)
        << number;
    EXPECT_EQ(signals.WaitUntilReady(-1, Readiness::kWritable, std::nullopt), WaitEnd::kStopPending)
        << number;
  }
}

TEST_F(InputWait, AFileWaitIsNotEndedByARepaintRequest) {
  raise(SIGWINCH);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(signals_.WaitUntilReady(ends_[0], Readiness::kReadable, 30ms), WaitEnd::kNotReady);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 25ms) << "it did not wait";
  EXPECT_TRUE(signals_.TakeRefresh()) << "the repaint request is left for the form";
}

TEST_F(InputWait, AFileWaitTellsReadinessBothWays) {
  EXPECT_EQ(signals_.WaitUntilReady(ends_[1], Readiness::kWritable, std::nullopt), WaitEnd::kReady);
  EXPECT_EQ(signals_.WaitUntilReady(ends_[0], Readiness::kReadable, 0ms), WaitEnd::kNotReady);
  ASSERT_EQ(write(ends_[1], "x", 1), 1);
  EXPECT_EQ(signals_.WaitUntilReady(ends_[0], Readiness::kReadable, std::nullopt), WaitEnd::kReady);
  EXPECT_EQ(signals_.WaitUntilReady(-1, Readiness::kWritable, 5ms), WaitEnd::kNotReady);
}

TEST_F(InputWait, AStopThatComesDuringAFileWaitEndsIt) {
  const pthread_t waiting = pthread_self();
  const auto thread = static_cast<pid_t>(syscall(SYS_gettid));
  std::thread stopper([waiting, thread] {
    // The signal comes once the wait is under way, not before it starts.
    test::WaitUntilBlockedIn(getpid(), thread, SYS_ppoll);
    pthread_kill(waiting, SIGTERM);
  });
  // No limit: only the signal can end this wait.
  EXPECT_EQ(signals_.WaitUntilReady(ends_[0], Readiness::kReadable, std::nullopt),
            WaitEnd::kStopPending);
  stopper.join();
}

/// The modes a child set on the terminal are raw when canonical input and echo are off.
bool RawModesOn(int fd) {
  termios modes{};
  tcgetattr(fd, &modes);
  return (modes.c_lflag & (ICANON | ECHO)) == 0;
}

class JobStopTest : public ::testing::TestWithParam<int> {};

// Stopped by the signal, the program gives the terminal's modes and keyboard modes back; once
// continued, it takes them again.
TEST_P(JobStopTest, LendsTheTerminalWhileStoppedAndTakesItAgainOnContinuing) {
  test::PseudoTerminal pty;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A group of its own, whose parent is in another group of the session: a job that can stop
    // (the test's own group may be orphaned, as under ctest, where stop signals do nothing).
    setpgid(0, 0);
    Signals signals;
    RawMode raw(pty.terminal());
    ArmDisplayReset(pty.terminal(), "<lent>", "<taken>");
    raise(GetParam());
    // Continued: raw again, and the repaint is asked for.
    _exit(RawModesOn(pty.terminal()) && signals.TakeRefresh() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(WSTOPSIG(status), GetParam());
  EXPECT_FALSE(RawModesOn(pty.terminal())) << "the shell gets its modes while it is stopped";
  EXPECT_EQ(pty.ReadOutput(1), "<lent>");
  kill(child, SIGCONT);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(pty.ReadOutput(1), "<taken>");
}

INSTANTIATE_TEST_SUITE_P(Signals, JobStopTest, ::testing::Values(SIGTSTP, SIGTTIN, SIGTTOU),
                         [](const auto& param) { return test::SignalName(param.param); });

class IgnoredAtStartTest : public ::testing::TestWithParam<int> {};

// A caller that ignores a signal that ends or stops a run (nohup, the background job of a
// script) means the program to go on: the signal stays ignored and arrives as nothing.
TEST_P(IgnoredAtStartTest, StaysIgnoredAndSetsNoFlag) {
  const int number = GetParam();
  struct sigaction before {};
  sigaction(number, nullptr, &before);
  signal(number, SIG_IGN);
  {
    Signals signals;
    struct sigaction during {};
    sigaction(number, nullptr, &during);
    EXPECT_EQ(during.sa_handler, SIG_IGN);
    raise(number);
    EXPECT_FALSE(signals.AnyPending());
    EXPECT_EQ(signals.Pending(), StopCause::kNone);
  }
  struct sigaction after {};
  sigaction(number, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  sigaction(number, &before, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredAtStartTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGTSTP),
                         [](const auto& param) { return test::SignalName(param.param); });

class EndingRunTest : public ::testing::TestWithParam<int> {};

// Once a stop request or the break key is pending the run is ending: a terminal call from the
// background (SIGTTOU) must not stop it, as the shell that ended it does not continue it again.
TEST_P(EndingRunTest, DoesNotStopAgain) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setpgid(0, 0);  // a job that can stop, as in JobStopTest
    Signals signals;
    raise(GetParam());
    raise(SIGTTOU);
    _exit(signals.Pending() != StopCause::kNone ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  if (WIFSTOPPED(status)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the ending run stopped again";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingRunTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& param) { return test::SignalName(param.param); });

}  // namespace
}  // namespace dirweave
