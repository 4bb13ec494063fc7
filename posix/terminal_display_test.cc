#include "posix/terminal_display.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>

#include "host/testing/screen_match.h"
#include "host/testing/terminal_emulator.h"
#include "posix/testing/pseudo_terminal.h"
#include "posix/testing/settable_stop.h"
#include "screen/main_screen.h"
#include "testing/poll_wait.h"

namespace dirweave {
namespace {

const NoStopRequest kNoStops;

TextScreen FormScreen() {
  TextScreen screen;
  MainScreen(screen, "1.0S");
  screen.MoveCursor(4, 30);
  return screen;
}

/// A display on a pseudo-terminal, and an emulated screen that reads what it sends.
class TerminalDisplayTest : public testing::Test {
 protected:
  explicit TerminalDisplayTest(TerminalSize size = TerminalSize{25, 80})
      : pty_(size),
        terminal_(size.rows, size.columns),
        display_(
            pty_.terminal(), TerminalTraits{}, [this] { return std::exchange(refresh_, false); },
            kNoStops) {}

  std::string Received() {
    std::string bytes = pty_.ReadOutput(1);
    terminal_.Feed(bytes);
    return bytes;
  }

  test::PseudoTerminal pty_;
  test::TerminalEmulator terminal_;
  bool refresh_ = false;
  TerminalDisplay display_;
};

TEST_F(TerminalDisplayTest, ShowDrawsThePictureAndTheWaitingCursor) {
  const TextScreen screen = FormScreen();
  display_.Show(screen, CursorShape::kUnderline);
  Received();
  EXPECT_TRUE(test::ShowsScreen(terminal_, screen, Charset::kUtf8));
  EXPECT_EQ(terminal_.CursorRow(), 4);
  EXPECT_EQ(terminal_.CursorColumn(), 30);
  EXPECT_TRUE(terminal_.CursorVisible());
  EXPECT_EQ(terminal_.CursorShapeCode(), 3);
}

TEST_F(TerminalDisplayTest, TheBellIsBel) {
  display_.Bell();
  EXPECT_EQ(Received(), "\a");
}

TEST_F(TerminalDisplayTest, GiveBackLeavesThePictureCursorAndColourAndHappensOnce) {
  TextScreen screen = FormScreen();
  display_.Show(screen, CursorShape::kBlock);
  Received();
  screen.WriteText("uploads.lst");
  LeaveMainScreen(screen);
  display_.GiveBack(screen);
  Received();
  EXPECT_TRUE(test::ShowsScreen(terminal_, screen, Charset::kUtf8));
  EXPECT_EQ(terminal_.CursorRow(), 15);
  EXPECT_EQ(terminal_.CursorColumn(), 1);
  EXPECT_TRUE(terminal_.CursorVisible());
  EXPECT_EQ(terminal_.CursorShapeCode(), 0);
  EXPECT_EQ(terminal_.Foreground(), 7);
  EXPECT_EQ(terminal_.Background(), 0);
  EXPECT_EQ(terminal_.Scrolls(), 0);
  EXPECT_FALSE(terminal_.ApplicationKeypad());
  EXPECT_FALSE(terminal_.MetaSendsEscape());
  EXPECT_TRUE(terminal_.Unknown().empty());
  screen.WriteText("more");
  display_.GiveBack(screen);
  display_.Show(screen, CursorShape::kUnderline);
  display_.Bell();
  EXPECT_EQ(pty_.ReadOutput(), "");
}

TEST_F(TerminalDisplayTest, ARefreshRequestRepaintsAtTheNewSize) {
  TextScreen screen = FormScreen();
  display_.Show(screen, CursorShape::kUnderline);
  Received();
  pty_.Resize(TerminalSize{20, 60});
  refresh_ = true;
  screen.WriteText("x");
  display_.Show(screen, CursorShape::kUnderline);
  test::TerminalEmulator smaller(20, 60);
  smaller.Feed(Received());
  EXPECT_TRUE(test::ShowsScreen(smaller, screen, Charset::kUtf8));
  EXPECT_EQ(smaller.Scrolls(), 0);
  EXPECT_EQ(smaller.CursorColumn(), 31);
}

TEST_F(TerminalDisplayTest, RepaintSendsTheWholeLastPictureAgain) {
  const TextScreen screen = FormScreen();
  display_.Show(screen, CursorShape::kUnderline);
  const std::string first = Received();
  pty_.Resize(TerminalSize{30, 100});
  display_.Repaint();
  test::TerminalEmulator larger(30, 100);
  larger.Feed(Received());
  EXPECT_TRUE(test::ShowsScreen(larger, screen, Charset::kUtf8));
  EXPECT_EQ(larger.CursorRow(), 4);
  EXPECT_EQ(larger.CursorColumn(), 30);
}

TEST_F(TerminalDisplayTest, NothingChangedSendsNothing) {
  const TextScreen screen = FormScreen();
  display_.Show(screen, CursorShape::kUnderline);
  Received();
  display_.Show(screen, CursorShape::kUnderline);
  EXPECT_EQ(pty_.ReadOutput(), "");
}

TEST(TerminalDisplay, ADisplayLeftWithoutGiveBackShowsTheCursorAgain) {
  test::PseudoTerminal pty;
  {
    TerminalDisplay display(pty.terminal(), TerminalTraits{}, nullptr, kNoStops);
    display.Show(FormScreen(), CursorShape::kHidden);
    pty.ReadOutput(1);
  }
  EXPECT_EQ(pty.ReadOutput(1), "\x1b[0m\x1b[?25h\x1b[0 q\x1b[?1036l\x1b>\x1b[?1l");
}

TEST(TerminalDisplay, EachFrameIsOneWrite) {
  // A packet socket keeps write boundaries: each read returns one write.
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
  {
    TerminalDisplay display(ends[0], TerminalTraits{}, nullptr, kNoStops);
    TextScreen screen = FormScreen();
    display.Show(screen, CursorShape::kUnderline);
    screen.WriteText("abc");
    screen.MoveCursor(20, 5);
    screen.WriteText("def");
    display.Show(screen, CursorShape::kBlock);
    display.GiveBack(screen);
  }
  close(ends[0]);
  std::array<char, 65536> packet;
  int writes = 0;
  test::TerminalEmulator terminal(25, 80);
  for (ssize_t got; (got = read(ends[1], packet.data(), packet.size())) > 0; ++writes) {
    terminal.Feed(std::string(packet.data(), static_cast<std::size_t>(got)));
  }
  close(ends[1]);
  EXPECT_EQ(writes, 3);
  EXPECT_EQ(terminal.RowText(20).substr(4, 3), "def");
}

// A terminal that stopped reading in the run's keyboard modes, and a stop that cuts the last
// frame: once the terminal reads again within the bound, it gets its keyboard modes, cursor
// and colours back.
TEST(TerminalDisplay, ALastFrameCutByAStopIsFollowedByTheRestoreBytesWhenTheTerminalReadsAgain) {
  test::PseudoTerminal pty;
  test::SettableStop stops;
  TerminalDisplay display(pty.terminal(), TerminalTraits{}, nullptr, stops);
  test::TerminalEmulator terminal(25, 80);
  display.Show(FormScreen(), CursorShape::kUnderline);
  terminal.Feed(pty.ReadOutput(1));
  ASSERT_TRUE(terminal.ApplicationKeypad() && terminal.MetaSendsEscape());
  pty.FillOutput();
  stops.causeInWait = StopCause::kStopRequest;
  const pid_t displaying = static_cast<pid_t>(syscall(SYS_gettid));
  std::atomic<bool> givenBack = false;
  std::string read;
  std::thread user([&] {
    test::AwaitPollWait(getpid(), displaying, test::PollWait::kTimed,
                        [&] { return givenBack.load(); });
    read = pty.ReadOutput(1);
  });
  TextScreen screen = FormScreen();
  LeaveMainScreen(screen);
  display.GiveBack(screen);
  givenBack = true;
  user.join();
  terminal.Feed(read + pty.ReadOutput());
  EXPECT_FALSE(terminal.ApplicationKeypad());
  EXPECT_FALSE(terminal.MetaSendsEscape());
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_EQ(terminal.Foreground(), -1);
  EXPECT_EQ(terminal.Background(), -1);
}

}  // namespace
}  // namespace dirweave
