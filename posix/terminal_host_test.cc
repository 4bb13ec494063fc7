#include "posix/terminal_host.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "errors/program_stop.h"
#include "errors/run_error.h"
#include "host/testing/screen_match.h"
#include "host/testing/terminal_emulator.h"
#include "posix/testing/pseudo_terminal.h"
#include "screen/main_screen.h"
#include "testing/child_process.h"

namespace dirweave {
namespace {

// Exit codes of the child scenarios.
constexpr int kPassed = 0;
constexpr int kWrongKey = 10;
constexpr int kNoStop = 11;
constexpr int kNoError = 12;
constexpr int kStoppedTooSoon = 13;

constexpr char kHiddenCursor[] = "\x1b[?25l";

TextScreen FormAt(int row, int column) {
  TextScreen screen;
  MainScreen(screen, "1.0S");
  screen.MoveCursor(row, column);
  return screen;
}

std::string ReadAll(int fd) {
  std::string text;
  std::array<char, 4096> block;
  for (ssize_t got; (got = read(fd, block.data(), block.size())) > 0;) {
    text.append(block.data(), static_cast<std::size_t>(got));
  }
  return text;
}

/// Sets the locale variables for the children of one test.
/// Runs `body` in a child process whose standard input and output are the terminal of `pty`.
test::ChildResult RunOnTerminal(test::PseudoTerminal& pty, std::function<int()> body) {
  return test::RunChild({.body = std::move(body),
                         .input = test::ChildStream::Descriptor(pty.terminal()),
                         .output = test::ChildStream::Descriptor(pty.terminal())});
}

class Utf8Locale : public testing::Test {
 protected:
  Utf8Locale() {
    const char* old = std::getenv("LC_ALL");
    if (old != nullptr) saved_ = old;
    setenv("LC_ALL", "C.UTF-8", 1);
  }
  ~Utf8Locale() override {
    if (saved_.empty()) {
      unsetenv("LC_ALL");
    } else {
      setenv("LC_ALL", saved_.c_str(), 1);
    }
  }
  std::string saved_;
};

using TerminalHostOnATerminal = Utf8Locale;
using TerminalHostRedirected = Utf8Locale;

TEST_F(TerminalHostOnATerminal, ARunDrawsReadsKeysAndHandsTheTerminalBack) {
  test::PseudoTerminal pty;
  std::string shown;
  termios before{};
  tcgetattr(pty.terminal(), &before);
  // The keys are typed once the program shows its picture: keys typed earlier meet the
  // terminal's line editing, which is not the program's part.
  std::thread user([&pty, &shown] {
    shown = pty.ReadOutput(1);
    pty.Type("u\x1b[1;5D\r");
  });
  const auto child = [] {
    TerminalHost terminal;
    TextScreen screen = FormAt(4, 30);
    terminal.display().Show(screen, CursorShape::kUnderline);
    const Key expected[] = {Key::Char('u'), Key::Of(KeyKind::kWordLeft), Key::Of(KeyKind::kEnter)};
    for (const Key& key : expected) {
      if (terminal.keyboard().ReadKey() != key) return kWrongKey;
    }
    screen.WriteText("u");
    LeaveMainScreen(screen);
    terminal.display().GiveBack(screen);
    return kPassed;
  };
  const test::ChildResult end = RunOnTerminal(pty, child);
  user.join();
  EXPECT_EQ(end.exitStatus, kPassed);
  termios after{};
  tcgetattr(pty.terminal(), &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc), 0);

  const std::string afterKeys = pty.ReadOutput(1);
  // Once Enter was read the cursor was hidden, before the final picture showed it again.
  EXPECT_EQ(afterKeys.rfind(kHiddenCursor, 0), 0u) << testing::PrintToString(afterKeys);
  test::TerminalEmulator terminal(25, 80);
  terminal.Feed(shown + afterKeys);
  TextScreen expected = FormAt(4, 30);
  expected.WriteText("u");
  EXPECT_TRUE(test::ShowsScreen(terminal, expected, Charset::kUtf8));
  EXPECT_EQ(terminal.CursorRow(), 15);
  EXPECT_EQ(terminal.CursorColumn(), 1);
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_EQ(terminal.Scrolls(), 0);
  EXPECT_TRUE(terminal.Unknown().empty());
  // The keyboard modes of the run held while the keys were read, and are given back.
  test::TerminalEmulator duringTheRun(25, 80);
  duringTheRun.Feed(shown);
  EXPECT_TRUE(duringTheRun.ApplicationKeypad() && duringTheRun.MetaSendsEscape());
  EXPECT_FALSE(terminal.ApplicationKeypad() || terminal.MetaSendsEscape());
}

TEST_F(TerminalHostOnATerminal, TheTerminalSizeLimitsThePicture) {
  test::PseudoTerminal pty(TerminalSize{20, 60});
  const auto child = [] {
    TerminalHost terminal;
    terminal.display().GiveBack(FormAt(22, 70));
    return kPassed;
  };
  const test::ChildResult end = RunOnTerminal(pty, child);
  EXPECT_EQ(end.exitStatus, kPassed);
  test::TerminalEmulator terminal(20, 60);
  terminal.Feed(pty.ReadOutput(1));
  EXPECT_TRUE(test::ShowsScreen(terminal, FormAt(22, 70), Charset::kUtf8));
  EXPECT_EQ(terminal.Scrolls(), 0);
  EXPECT_EQ(terminal.CursorRow(), 20);
  EXPECT_EQ(terminal.CursorColumn(), 60);
}

TEST_F(TerminalHostOnATerminal, InterruptsAreTheBreakKeyInAWaitAndAStopOutsideIt) {
  test::PseudoTerminal pty;
  const auto child = [] {
    TerminalHost terminal;
    if (terminal.StopRequested()) return kStoppedTooSoon;
    raise(SIGINT);
    if (!terminal.StopRequested()) return kNoStop;
    if (terminal.keyboard().ReadKey() != Key::Of(KeyKind::kBreak)) return kWrongKey;
    if (terminal.StopRequested()) return kStoppedTooSoon;
    raise(SIGTERM);
    if (!terminal.StopRequested()) return kNoStop;
    try {
      terminal.keyboard().ReadKey();
      return kNoStop;
    } catch (const ProgramStop&) {
    }
    terminal.display().GiveBack(TextScreen{});
    return kPassed;
  };
  const test::ChildResult end = RunOnTerminal(pty, child);
  EXPECT_EQ(end.exitStatus, kPassed);
}

TEST_F(TerminalHostRedirected, KeysComeFromTheInputAndTheScreenIsWrittenAsText) {
  int input[2];
  int output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  ASSERT_EQ(write(input[1], "ab\r", 3), 3);
  close(input[1]);
  const auto child = [] {
    TerminalHost terminal;
    TextScreen screen = FormAt(4, 30);
    terminal.display().Show(screen, CursorShape::kUnderline);
    terminal.display().Bell();
    if (terminal.keyboard().ReadKey() != Key::Char('a')) return kWrongKey;
    if (terminal.keyboard().ReadKey() != Key::Char('b')) return kWrongKey;
    if (terminal.keyboard().ReadKey() != Key::Of(KeyKind::kEnter)) return kWrongKey;
    try {
      terminal.keyboard().ReadKey();
      return kNoError;
    } catch (const RunError& error) {
      if (error.number() != 62) return kNoError;
    }
    screen.WriteText("ab");
    terminal.display().GiveBack(screen);
    terminal.display().GiveBack(screen);
    return kPassed;
  };
  const test::ChildResult end =
      test::RunChild({.body = child,
                      .input = test::ChildStream::Descriptor(input[0]),
                      .output = test::ChildStream::Descriptor(output[1])});
  close(input[0]);
  close(output[1]);
  const std::string text = ReadAll(output[0]);
  close(output[0]);
  EXPECT_EQ(end.exitStatus, kPassed);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\a'), std::string::npos);
  EXPECT_NE(text.find("Filename to convert       : ab "), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

}  // namespace
}  // namespace dirweave
