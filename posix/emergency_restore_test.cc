#include "posix/emergency_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "posix/raw_mode.h"
#include "posix/testing/pseudo_terminal.h"
#include "testing/child_process.h"
#include "testing/poll_wait.h"
#include "testing/signal_name.h"

namespace dirweave {
namespace {

constexpr char kReset[] = "\x1b[0m\x1b[?25h\x1b[0 q";

tcflag_t LocalFlags(int fd) {
  termios modes{};
  tcgetattr(fd, &modes);
  return modes.c_lflag;
}

/// In a child: raw mode and a hidden cursor on the pseudo-terminal, then `end`.
test::ChildResult EndAbruptly(const test::PseudoTerminal& pty, void (*end)()) {
  const auto child = [&pty, end] {
    InstallEmergencyRestore();
    static RawMode* raw = new RawMode(pty.terminal());  // never destroyed: no tidy end
    ArmDisplayReset(pty.terminal(), kReset);
    if (!raw->active()) return 2;
    end();
    return 3;
  };
  return test::RunChild({.body = child});
}

TEST(EmergencyRestore, AnExitWithoutGivingTheTerminalBackRestoresIt) {
  test::PseudoTerminal pty;
  const tcflag_t before = LocalFlags(pty.terminal());
  const test::ChildResult end = EndAbruptly(pty, [] { std::exit(7); });
  EXPECT_EQ(end.exitStatus, 7);
  EXPECT_EQ(LocalFlags(pty.terminal()), before);
  EXPECT_EQ(pty.ReadOutput(1), kReset);
}

int TypedAhead(int fd) {
  int count = 0;
  ioctl(fd, FIONREAD, &count);
  return count;
}

class FatalSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(FatalSignalTest, GivesTheTerminalBackAndEndsByTheSignal) {
  static int number = 0;
  number = GetParam();
  test::PseudoTerminal pty;
  const tcflag_t before = LocalFlags(pty.terminal());
  pty.Type("typed for this program\r");
  ASSERT_TRUE(pty.WaitForTypedInput());
  pty.ReadOutput(sizeof "typed for this program");  // its echo
  const test::ChildResult end = EndAbruptly(pty, [] { raise(number); });
  EXPECT_EQ(end.signal, number);
  EXPECT_EQ(LocalFlags(pty.terminal()), before);
  EXPECT_EQ(pty.ReadOutput(1), kReset);
  EXPECT_EQ(TypedAhead(pty.terminal()), 0) << "input not yet read is discarded";
}

INSTANTIATE_TEST_SUITE_P(Signals, FatalSignalTest, ::testing::ValuesIn(FatalSignals()),
                         [](const auto& param) { return test::SignalName(param.param); });

/// The body of a child that sets `pty` raw with the reset bytes armed and raises SIGQUIT: 2 when
/// the terminal could not be set raw, 3 when it outlived the signal.
std::function<int()> RaiseQuitInRawMode(test::PseudoTerminal& pty) {
  return [&pty] {
    InstallEmergencyRestore();
    static RawMode* raw = new RawMode(pty.terminal());
    ArmDisplayReset(pty.terminal(), kReset);
    if (!raw->active()) return 2;
    raise(SIGQUIT);
    return 3;
  };
}

TEST(EmergencyRestore, ATerminalThatTakesNothingKeepsNoHandlerWaiting) {
  test::PseudoTerminal pty;
  const tcflag_t before = LocalFlags(pty.terminal());
  pty.FillOutput();
  const auto child = RaiseQuitInRawMode(pty);
  const test::ChildResult end = test::RunChild({.body = child, .limit = std::chrono::seconds(10)});
  EXPECT_FALSE(end.timedOut) << "the handler waited for the terminal";
  EXPECT_EQ(end.signal, SIGQUIT);
  EXPECT_EQ(LocalFlags(pty.terminal()), before) << "the modes are set back all the same";
}

TEST(EmergencyRestore, ATerminalThatReadsAgainWithinTheBoundGetsTheResetBytes) {
  test::PseudoTerminal pty;
  pty.FillOutput();
  const auto child = RaiseQuitInRawMode(pty);
  test::ChildProcess process({.body = child, .limit = std::chrono::seconds(10)});
  // The user's terminal reads again while the handler waits for room (or once it has ended).
  test::AwaitPollWait(process.Pid(), process.Pid(), test::PollWait::kTimed,
                      [&process] { return !process.Running(); });
  const std::string output = pty.ReadOutput(1);
  const test::ChildResult end = process.Wait();
  EXPECT_EQ(end.signal, SIGQUIT);
  EXPECT_TRUE((output + pty.ReadOutput()).ends_with(kReset)) << "no reset bytes after the stall";
}

TEST(EmergencyRestore, AFatalSignalIgnoredAtStartStaysIgnored) {
  const auto child = [] {
    signal(SIGUSR2, SIG_IGN);
    InstallEmergencyRestore();
    raise(SIGUSR2);
    return 4;
  };
  const test::ChildResult end = test::RunChild({.body = child});
  EXPECT_EQ(end.exitStatus, 4);
}

TEST(EmergencyRestore, DisarmedRepairsDoNothing) {
  test::PseudoTerminal pty;
  ArmDisplayReset(pty.terminal(), kReset);
  DisarmDisplayReset();
  RestoreTerminalNow();
  EXPECT_EQ(pty.ReadOutput(), "");
}

}  // namespace
}  // namespace dirweave
