#include "term/emergency_restore.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <cstdlib>

#include "term/raw_mode.h"
#include "term/testing/child_process.h"
#include "term/testing/pseudo_terminal.h"

namespace dirweave {
namespace {

constexpr char kReset[] = "\x1b[0m\x1b[?25h\x1b[0 q";

tcflag_t LocalFlags(int fd) {
  termios modes{};
  tcgetattr(fd, &modes);
  return modes.c_lflag;
}

/// In a child: raw mode and a hidden cursor on the pseudo-terminal, then `end`.
test::ChildEnd EndAbruptly(const test::PseudoTerminal& pty, void (*end)()) {
  return test::RunInChild(
      [&pty, end] {
        InstallEmergencyRestore();
        static RawMode* raw = new RawMode(pty.terminal());  // never destroyed: no tidy end
        ArmDisplayReset(pty.terminal(), kReset);
        if (!raw->active()) return 2;
        end();
        return 3;
      },
      -1, -1);
}

TEST(EmergencyRestore, AnExitWithoutGivingTheTerminalBackRestoresIt) {
  test::PseudoTerminal pty;
  const tcflag_t before = LocalFlags(pty.terminal());
  const test::ChildEnd end = EndAbruptly(pty, [] { std::exit(7); });
  EXPECT_EQ(end.exitCode, 7);
  EXPECT_EQ(LocalFlags(pty.terminal()), before);
  EXPECT_EQ(pty.ReadOutput(1), kReset);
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
