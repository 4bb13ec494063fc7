#include "posix/raw_mode.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

#include "posix/emergency_restore.h"
#include "posix/testing/pseudo_terminal.h"

namespace dirweave {
namespace {

termios ModesOf(int fd) {
  termios modes{};
  EXPECT_EQ(tcgetattr(fd, &modes), 0);
  return modes;
}

testing::AssertionResult SameModes(const termios& a, const termios& b) {
  if (a.c_iflag != b.c_iflag) return testing::AssertionFailure() << "input flags differ";
  if (a.c_oflag != b.c_oflag) return testing::AssertionFailure() << "output flags differ";
  if (a.c_cflag != b.c_cflag) return testing::AssertionFailure() << "control flags differ";
  if (a.c_lflag != b.c_lflag) return testing::AssertionFailure() << "local flags differ";
  if (std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) != 0) {
    return testing::AssertionFailure() << "control characters differ";
  }
  if (cfgetispeed(&a) != cfgetispeed(&b) || cfgetospeed(&a) != cfgetospeed(&b)) {
    return testing::AssertionFailure() << "speeds differ";
  }
  return testing::AssertionSuccess();
}

bool AnySet(tcflag_t flags, tcflag_t mask) { return (flags & mask) != 0; }

TEST(RawMode, RawModesHandEveryKeyOverAsBytes) {
  termios cooked{};
  cooked.c_iflag = IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | INPCK | PARMRK | IUTF8;
  cooked.c_oflag = OPOST | ONLCR;
  cooked.c_cflag = CS8 | CREAD;
  cooked.c_lflag = ECHO | ECHONL | ICANON | ISIG | IEXTEN | ECHOE | ECHOK;
  cooked.c_cc[VMIN] = 0;
  cooked.c_cc[VTIME] = 5;
  cooked.c_cc[VINTR] = 3;
  const termios raw = RawModesFrom(cooked);
  EXPECT_FALSE(
      AnySet(raw.c_iflag, IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | INPCK | PARMRK));
  EXPECT_FALSE(AnySet(raw.c_lflag, ECHO | ECHONL | ICANON | ISIG | IEXTEN));
  EXPECT_TRUE(AnySet(raw.c_iflag, IUTF8));  // untouched
  EXPECT_EQ(raw.c_oflag, cooked.c_oflag);   // output is processed as before
  EXPECT_EQ(raw.c_cflag, cooked.c_cflag);
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
  EXPECT_EQ(raw.c_cc[VINTR], 3);
}

TEST(RawMode, SwitchesATerminalAndPutsItsModesBackExactly) {
  test::PseudoTerminal pty;
  const termios before = ModesOf(pty.terminal());
  {
    RawMode raw(pty.terminal());
    EXPECT_TRUE(raw.active());
    const termios during = ModesOf(pty.terminal());
    EXPECT_FALSE(AnySet(during.c_lflag, ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_FALSE(AnySet(during.c_iflag, IXON | ICRNL));
    raw.Restore();
    EXPECT_FALSE(raw.active());
    EXPECT_TRUE(SameModes(ModesOf(pty.terminal()), before));
    raw.Restore();  // a second time changes nothing
    EXPECT_TRUE(SameModes(ModesOf(pty.terminal()), before));
  }
  EXPECT_TRUE(SameModes(ModesOf(pty.terminal()), before));
}

int TypedAhead(int fd) {
  int count = 0;
  ioctl(fd, FIONREAD, &count);
  return count;
}

TEST(RawMode, GivingTheModesBackDiscardsWhatWasTypedAndNotRead) {
  for (const bool emergency : {false, true}) {
    test::PseudoTerminal pty;
    RawMode raw(pty.terminal());
    pty.Type("touch LEAKED\r");
    ASSERT_TRUE(pty.WaitForTypedInput());
    ASSERT_GT(TypedAhead(pty.terminal()), 0);
    if (emergency) {
      RestoreTerminalNow();
    } else {
      raw.Restore();
    }
    EXPECT_EQ(TypedAhead(pty.terminal()), 0) << (emergency ? "emergency" : "in order");
  }
}

TEST(RawMode, AfterTheFormAReadReturnsAtOnceAndTheSignalKeysStayKeys) {
  test::PseudoTerminal pty;
  const termios before = ModesOf(pty.terminal());
  RawMode raw(pty.terminal());
  raw.NeverWaitForKeys();
  const termios during = ModesOf(pty.terminal());
  EXPECT_FALSE(AnySet(during.c_lflag, ISIG | ICANON | ECHO | IEXTEN));
  EXPECT_EQ(during.c_cc[VMIN], 0);
  EXPECT_EQ(during.c_cc[VTIME], 0);
  char byte = 0;
  EXPECT_EQ(read(pty.terminal(), &byte, 1), 0) << "no key: the read does not wait";
  pty.Type("\x03");
  ASSERT_TRUE(pty.WaitForTypedInput());
  ASSERT_EQ(read(pty.terminal(), &byte, 1), 1);
  EXPECT_EQ(byte, 3) << "Ctrl+C arrives as a key, not as SIGINT";
  RestoreTerminalNow();
  EXPECT_TRUE(SameModes(ModesOf(pty.terminal()), before)) << "the emergency knows these modes";
  raw.Restore();
  EXPECT_TRUE(SameModes(ModesOf(pty.terminal()), before));
}

TEST(RawMode, TheDestructorPutsTheModesBack) {
  test::PseudoTerminal pty;
  const termios before = ModesOf(pty.terminal());
  { RawMode raw(pty.terminal()); }
  EXPECT_TRUE(SameModes(ModesOf(pty.terminal()), before));
}

TEST(RawMode, ReapplyUndoesChangesMadeByOthers) {
  test::PseudoTerminal pty;
  RawMode raw(pty.terminal());
  termios changed = ModesOf(pty.terminal());
  changed.c_lflag |= ECHO | ICANON;
  tcsetattr(pty.terminal(), TCSANOW, &changed);
  raw.Reapply();
  EXPECT_FALSE(AnySet(ModesOf(pty.terminal()).c_lflag, ECHO | ICANON));
}

TEST(RawMode, SomethingThatIsNoTerminalIsLeftAlone) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  RawMode raw(pipeEnds[0]);
  EXPECT_FALSE(raw.active());
  raw.Reapply();
  raw.Restore();
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

TEST(RawMode, TheEmergencyRestorePutsTheModesBackOnceAndIsThenDisarmed) {
  test::PseudoTerminal pty;
  const termios before = ModesOf(pty.terminal());
  RawMode raw(pty.terminal());
  RestoreTerminalNow();
  EXPECT_TRUE(SameModes(ModesOf(pty.terminal()), before));
  raw.Reapply();
  RestoreTerminalNow();  // disarmed: raw mode stays
  EXPECT_FALSE(AnySet(ModesOf(pty.terminal()).c_lflag, ICANON));
  raw.Restore();
  EXPECT_TRUE(SameModes(ModesOf(pty.terminal()), before));
}

}  // namespace
}  // namespace dirweave
