// The real program and what it shares with its caller: the signals the caller ignores, a
// standard output pipe and a terminal that stop taking output.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/testing/terminal_emulator.h"
#include "posix/testing/pseudo_terminal.h"
#include "posix/testing/temp_directory.h"
#include "testing/child_process.h"
#include "testing/poll_wait.h"
#include "testing/signal_name.h"
#include "tests/e2e/answers_file_launch.h"
#include "tests/e2e/long_listing.h"

namespace dirweave::e2e {
namespace {

using test::LongListing;
using test::ReadWholeFile;
using test::TempDirectory;
using test::WriteWholeFile;

const std::string kProgram = std::string(DIRWEAVE_BINARY_DIR) + "/dirweave";
constexpr char kEndOfPage[] = "<div align=center><p></p></div>";

/// `command` run by /bin/sh in `directory`, where "$DIRWEAVE" is the program.
test::ChildLaunch ShellLaunch(const TempDirectory& directory, const std::string& command) {
  return {.arguments = {"/bin/sh", "-c", command},
          .environment = {"DIRWEAVE=" + kProgram},
          .directory = directory.Path(""),
          .limit = std::chrono::seconds(60)};
}

/// Reads `fd` to its end.
std::string ReadToEnd(int fd) {
  std::string text;
  std::array<char, 4096> block;
  for (ssize_t got; (got = read(fd, block.data(), block.size())) > 0;) {
    text.append(block.data(), static_cast<std::size_t>(got));
  }
  return text;
}

class IgnoredByTheCallerTest : public ::testing::TestWithParam<int> {};

// nohup ignores SIGHUP, a script's background job SIGINT: a caller that ignores a signal means
// the run to go on, and it does, to the whole page and status 0.
TEST_P(IgnoredByTheCallerTest, TheRunGoesOnToTheWholePage) {
  TempDirectory directory;
  WriteWholeFile(directory.Path("uploads.lst"), LongListing(2000));
  WriteWholeFile(directory.Path("answers.txt"), test::PlainAnswers("uploads.lst", "page.htm"));
  const std::string run = "exec \"$DIRWEAVE\" < answers.txt > out.txt";
  ASSERT_EQ(test::RunChild(ShellLaunch(directory, run)).exitStatus, 0);
  const std::string whole = ReadWholeFile(directory.Path("page.htm"));
  ASSERT_TRUE(whole.ends_with(kEndOfPage));
  std::filesystem::remove(directory.Path("page.htm"));
  // The test reads the page from a pipe, only once the signal is sent: the conversion, which
  // fills the pipe, cannot end before the signal has come.
  ASSERT_EQ(mkfifo(directory.Path("page.htm").c_str(), 0600), 0);
  const int page = open(directory.Path("page.htm").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(page, 0);
  test::ChildProcess child(
      ShellLaunch(directory, "trap '' " + std::string(sigabbrev_np(GetParam())) + "; " + run));
  pollfd head{page, POLLIN, 0};
  ASSERT_EQ(poll(&head, 1, 20000), 1) << "the conversion did not begin";
  child.Signal(GetParam());
  fcntl(page, F_SETFL, 0);
  const std::string written = ReadToEnd(page);
  close(page);
  const test::ChildResult end = child.Wait();
  EXPECT_EQ(end.exitStatus, 0) << "ended by signal " << end.signal;
  EXPECT_EQ(written, whole);
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredByTheCallerTest,
                         ::testing::Values(SIGHUP, SIGINT, SIGTERM, SIGQUIT),
                         [](const auto& param) { return test::SignalName(param.param); });

/// Waits until `path` ends with the end of a page; false when it does not within 20 seconds.
bool PageCompletes(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!ReadWholeFile(path).ends_with(kEndOfPage)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class FullStandardOutputTest : public ::testing::TestWithParam<int> {};

// A run that waits for room for its final screen on a full pipe that it shares with its
// caller, ended by any signal (SIGKILL too, which no handler sees): the caller's end of the
// pipe is as it was, so the caller's next writer waits for room as before instead of failing.
TEST_P(FullStandardOutputTest, TheEndingLeavesTheCallersPipeAsItWas) {
  TempDirectory directory;
  WriteWholeFile(directory.Path("uploads.lst"), LongListing(3));
  WriteWholeFile(directory.Path("answers.txt"), test::PlainAnswers("uploads.lst", "uploads.htm"));
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int before = fcntl(ends[1], F_GETFL);
  fcntl(ends[1], F_SETFL, before | O_NONBLOCK);
  const std::string block(4096, 'f');
  while (write(ends[1], block.data(), block.size()) > 0) {
  }
  fcntl(ends[1], F_SETFL, before);
  test::ChildProcess child({.arguments = {kProgram},
                            .directory = directory.Path(""),
                            .input = test::ChildStream::File(directory.Path("answers.txt")),
                            .output = test::ChildStream::Descriptor(ends[1]),
                            .limit = std::chrono::seconds(60)});
  ASSERT_TRUE(PageCompletes(directory.Path("uploads.htm")));
  ASSERT_TRUE(test::AwaitPollWait(child.Pid(), child.Pid(), test::PollWait::kUnlimited, [&child] {
    return !child.Running();
  })) << "the final screen did not wait for room";
  child.Signal(GetParam());
  const test::ChildResult end = child.Wait();
  EXPECT_EQ(end.signal, GetParam()) << "exit status " << end.exitStatus;
  EXPECT_EQ(fcntl(ends[1], F_GETFL), before) << "the caller's end of the pipe was changed";
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  while (read(ends[0], const_cast<char*>(block.data()), block.size()) > 0) {
  }
  EXPECT_EQ(write(ends[1], "next", 4), 4) << "the caller's next writer failed";
  close(ends[0]);
  close(ends[1]);
}

INSTANTIATE_TEST_SUITE_P(Signals, FullStandardOutputTest,
                         ::testing::Values(SIGUSR1, SIGQUIT, SIGALRM, SIGKILL, SIGTERM),
                         [](const auto& param) { return test::SignalName(param.param); });

/// The environment the program runs with on a pseudo-terminal.
std::vector<std::string> TerminalEnvironment() {
  return {"TERM=xterm", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"};
}

/// In a child process: makes `path` closed to this process even as root (mode 000 is set by
/// the caller; the capabilities that override it go from what the next program may have),
/// then runs `arguments`. Returns only when that fails.
int RunLockedOut(const std::vector<std::string>& arguments) {
  if (geteuid() == 0 && (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
                         prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0)) {
    return 125;
  }
  std::vector<std::string> words = arguments;
  std::vector<std::string> environment = TerminalEnvironment();
  std::vector<char*> argv;
  std::vector<char*> envp;
  for (std::string& word : words) argv.push_back(word.data());
  for (std::string& entry : environment) envp.push_back(entry.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  execve(argv[0], argv.data(), envp.data());
  return 127;
}

/// The real program on the terminal side of `pty`, as its standard input and output. With
/// `ownCopy` false it cannot open its terminal again, as a terminal of another user after su.
test::ChildLaunch TerminalLaunch(const test::PseudoTerminal& pty, bool ownCopy) {
  test::ChildLaunch launch{.input = test::ChildStream::Descriptor(pty.terminal()),
                           .output = test::ChildStream::Descriptor(pty.terminal()),
                           .limit = std::chrono::seconds(20)};
  if (ownCopy) {
    launch.arguments = {kProgram};
    launch.environment = TerminalEnvironment();
  } else {
    launch.body = [] { return RunLockedOut({kProgram}); };
  }
  return launch;
}

/// Closes the terminal of `pty` to everyone who would open it again; true when a locked-out
/// process indeed cannot.
bool LockOut(const test::PseudoTerminal& pty) {
  const std::string name = ptsname(pty.controller());
  if (chmod(name.c_str(), 0) != 0) return false;
  const test::ChildResult trial =
      test::RunChild({.body =
                          [name] {
                            return RunLockedOut({"/bin/sh", "-c", ": >> " + name});
                          },
                      .error = test::ChildStream::Null()});
  return trial.exitStatus != 0 && trial.exitStatus != 125 && trial.exitStatus != 127;
}

/// How a run whose terminal stopped reading before its first picture is ended.
struct StalledEnding {
  const char* what;
  bool ownCopy;  ///< whether the program can open its terminal again
  int signal;    ///< the signal sent; 0 for Ctrl+C typed
};

class StalledTerminalEndingTest : public ::testing::TestWithParam<StalledEnding> {};

// The first picture waits for a terminal that takes nothing. Ctrl+C typed meanwhile is read
// and ends the run (status 0, as the break key does); a signal ends it too. However it ends,
// the description of the terminal it shares with its caller has its flags as before, so the
// shell's next read waits for a key instead of failing at once.
TEST_P(StalledTerminalEndingTest, EndsAndLeavesTheTerminalsFlagsAsTheyWere) {
  const StalledEnding& ending = GetParam();
  test::PseudoTerminal pty;
  termios modesBefore{};
  tcgetattr(pty.terminal(), &modesBefore);
  const int flagsBefore = fcntl(pty.terminal(), F_GETFL);
  pty.FillOutput();
  if (!ending.ownCopy) {
    ASSERT_TRUE(LockOut(pty)) << "the terminal cannot be closed to the program";
  }
  test::ChildProcess child(TerminalLaunch(pty, ending.ownCopy));
  ASSERT_TRUE(test::AwaitPollWait(child.Pid(), child.Pid(), test::PollWait::kUnlimited, [&child] {
    return !child.Running();
  })) << "the first picture did not wait for room";
  if (ending.signal == 0) {
    pty.Type("\x03");
  } else {
    child.Signal(ending.signal);
  }
  const test::ChildResult end = child.Wait();
  ASSERT_FALSE(end.timedOut) << "the program did not end";
  EXPECT_EQ(end.signal, ending.signal);
  if (ending.signal == 0) {
    EXPECT_EQ(end.exitStatus, 0);
  }
  EXPECT_EQ(fcntl(pty.terminal(), F_GETFL), flagsBefore) << "the shared description was changed";
  if (ending.signal != SIGKILL) {
    termios modesAfter{};
    tcgetattr(pty.terminal(), &modesAfter);
    EXPECT_EQ(modesAfter.c_lflag, modesBefore.c_lflag) << "the terminal's modes are given back";
    EXPECT_EQ(modesAfter.c_iflag, modesBefore.c_iflag);
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, StalledTerminalEndingTest,
                         ::testing::Values(StalledEnding{"OwnCopyTypedBreak", true, 0},
                                           StalledEnding{"OwnCopyKill", true, SIGKILL},
                                           StalledEnding{"LockedOutTypedBreak", false, 0},
                                           StalledEnding{"LockedOutKill", false, SIGKILL},
                                           StalledEnding{"LockedOutUsr1", false, SIGUSR1}),
                         [](const auto& param) { return std::string(param.param.what); });

/// What ends a run in its form while its terminal has stopped reading.
struct EndingOnAStall {
  const char* what;
  int signal;  ///< the signal sent; 0 for Ctrl+C typed
  int endsBy;  ///< the signal the program ends by; 0 for an exit (the break key: status 0)
};

class StallThatResumesTest : public ::testing::TestWithParam<EndingOnAStall> {};

// A terminal that stops reading while it is in the run's keyboard modes, and an ending: once
// the terminal reads again within the stop bound, it gets its keyboard modes, the cursor and
// its colours back.
TEST_P(StallThatResumesTest, TheTerminalGetsItsModesBackWhenItReadsAgainWithinTheBound) {
  const int signal = GetParam().signal;
  test::PseudoTerminal pty;
  test::ChildProcess child(TerminalLaunch(pty, true));
  test::TerminalEmulator terminal(25, 80);
  for (int read = 0; read < 50 && terminal.RowText(2).find("DIRWEAVE") == std::string::npos;
       ++read) {
    terminal.Feed(pty.ReadOutput(1));
  }
  ASSERT_TRUE(terminal.ApplicationKeypad()) << "the form's first picture did not come";
  pty.FillOutput();
  if (signal == 0) {
    pty.Type("\x03");
  } else {
    child.Signal(signal);
  }
  ASSERT_TRUE(test::AwaitPollWait(child.Pid(), child.Pid(), test::PollWait::kTimed, [&child] {
    return !child.Running();
  })) << "the ending did not wait for the terminal to read again";
  terminal.Feed(pty.ReadOutput(1));
  const test::ChildResult end = child.Wait();
  terminal.Feed(pty.ReadOutput());
  EXPECT_EQ(end.signal, GetParam().endsBy);
  EXPECT_EQ(end.exitStatus, GetParam().endsBy == 0 ? 0 : -1);
  EXPECT_FALSE(terminal.ApplicationKeypad());
  EXPECT_FALSE(terminal.MetaSendsEscape());
  EXPECT_TRUE(terminal.CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(Endings, StallThatResumesTest,
                         ::testing::Values(EndingOnAStall{"SIGTERM", SIGTERM, SIGTERM},
                                           EndingOnAStall{"SIGHUP", SIGHUP, SIGHUP},
                                           EndingOnAStall{"SIGINT", SIGINT, 0},
                                           EndingOnAStall{"TypedBreak", 0, 0}),
                         [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace dirweave::e2e
