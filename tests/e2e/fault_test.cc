#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "convert/testing/example_settings.h"
#include "posix/testing/pseudo_terminal.h"
#include "posix/testing/temp_directory.h"
#include "testing/blocked_call.h"
#include "testing/child_process.h"
#include "tests/e2e/answers_file_launch.h"
#include "tests/e2e/long_listing.h"

namespace dirweave::e2e {
namespace {

using test::LongListing;
using test::PlainAnswers;
using test::ReadWholeFile;
using test::TempDirectory;
using test::WriteWholeFile;

/// Runs the real program in `directory` with `answers` as its standard input and its standard
/// output captured, with files limited to `fileSizeLimit` bytes (0: no limit). SIGXFSZ keeps
/// its default action, as after `ulimit -f` in a shell: the program itself must ignore it, so
/// that a write past the limit fails as on a full disk. Returns what it printed.
std::string RunProgram(const TempDirectory& directory, const std::string& answers,
                       rlim_t fileSizeLimit) {
  test::ChildLaunch launch = test::AnswersFileLaunch(directory, answers);
  launch.fileSizeLimit = fileSizeLimit;
  const test::ChildResult run = test::RunChild(launch);
  EXPECT_EQ(run.exitStatus, 0) << "signal " << run.signal << (run.timedOut ? ", timed out" : "");
  return run.output;
}

/// The answers of the example run, as typed input.
std::string ExampleAnswers() {
  return test::AnswerInput(test::ExampleSettings("uploads.lst", "uploads.htm"));
}

TEST(DiskFull, FillingDuringTheRowsShowsError61AndKeepsWhatFitted) {
  TempDirectory whole;
  WriteWholeFile(whole.Path("uploads.lst"), LongListing(2000));
  RunProgram(whole, ExampleAnswers(), 0);
  const std::string completePage = ReadWholeFile(whole.Path("uploads.htm"));
  ASSERT_GT(completePage.size(), 200000u);

  TempDirectory full;
  WriteWholeFile(full.Path("uploads.lst"), LongListing(2000));
  constexpr rlim_t kRoom = 100000;
  const std::string screen = RunProgram(full, ExampleAnswers(), kRoom);

  EXPECT_NE(screen.find("Error code [ 61 ] has occored"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Meaning : Your disk is full"), std::string::npos);
  const std::string page = ReadWholeFile(full.Path("uploads.htm"));
  EXPECT_EQ(page, completePage.substr(0, kRoom));
  EXPECT_EQ(page.find("</TABLE>"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(full.Path("uploads.lst")), LongListing(2000));
}

/// A run from a shell script in a directory of its own, and what it leaves.
struct ScriptedRun {
  const char* what;
  std::string answers;
  const char* command;  ///< run by /bin/sh in the directory; the program is "$DIRWEAVE"
  const char* page;
};

class ScriptedRunTest : public ::testing::TestWithParam<ScriptedRun> {
 protected:
  /// Runs the case and returns the shell's exit status.
  int Run(const TempDirectory& directory) {
    WriteWholeFile(directory.Path("uploads.lst"), LongListing(3));
    WriteWholeFile(directory.Path("answers.txt"), GetParam().answers);
    test::ChildLaunch launch;
    launch.arguments = {"/bin/sh", "-c", GetParam().command};
    launch.directory = directory.Path("");
    launch.environment = {"DIRWEAVE=" + std::string(DIRWEAVE_BINARY_DIR) + "/dirweave"};
    launch.limit = std::chrono::seconds(60);
    return test::RunChild(launch).exitStatus;
  }
};

constexpr char kEndOfPage[] = "<div align=center><p></p></div>";

TEST_P(ScriptedRunTest, LeavesWhatItsCaseSays) {
  TempDirectory directory;
  ASSERT_EQ(Run(directory), 0);
  const std::string screen = ReadWholeFile(directory.Path("out.txt"));
  const std::string what = GetParam().what;
  const std::string page = ReadWholeFile(directory.Path(GetParam().page));
  if (what == "ListingNamedLikeTheNewPage") {
    EXPECT_NE(screen.find("Error code [ 75 ] has occored"), std::string::npos) << screen;
    // The nine head lines and no row: the listing was never read.
    EXPECT_TRUE(page.ends_with("<TD></TD></TR>\r\n")) << page;
    EXPECT_EQ(page.find("<a href"), std::string::npos);
  } else if (what == "PageOnStandardOutput") {
    EXPECT_TRUE(page.starts_with("<HTML>\r\n")) << page;
    EXPECT_TRUE(page.ends_with(kEndOfPage)) << "the page alone, with no screen after it";
    EXPECT_NE(page.find("file100002.z"), std::string::npos);
  } else {
    EXPECT_TRUE(page.ends_with(kEndOfPage));
    // The final screen, 25 lines, and after it what cat found left of the input.
    EXPECT_TRUE(screen.ends_with("\n\nthe rest\r\n")) << screen;
    EXPECT_NE(screen.find("DIRWEAVE converter"), std::string::npos);
  }
  EXPECT_EQ(ReadWholeFile(directory.Path("uploads.lst")), LongListing(3));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ScriptedRunTest,
    ::testing::Values(ScriptedRun{"ListingNamedLikeTheNewPage",
                                  PlainAnswers("ghost.htm", "ghost.htm"),
                                  "\"$DIRWEAVE\" < answers.txt > out.txt", "ghost.htm"},
                      ScriptedRun{"PageOnStandardOutput",
                                  PlainAnswers("uploads.lst", "/dev/stdout"),
                                  "\"$DIRWEAVE\" < answers.txt > out.txt", "out.txt"},
                      ScriptedRun{"InputAfterTheLastAnswerIsLeftToTheNextReader",
                                  PlainAnswers("uploads.lst", "uploads.htm") + "the rest\r\n",
                                  "(\"$DIRWEAVE\"; cat) < answers.txt > out.txt", "uploads.htm"}),
    [](const auto& param) { return std::string(param.param.what); });

/// A conversion that waits from its first request to a pipe on: a listing that nobody writes,
/// or a page that nobody reads; and the signal that must end it at whatever moment it lands.
struct StopAtAnyMoment {
  const char* what;
  const char* pipe;
  const std::string& answers;
  int signal;
};

class StopAtAnyMomentTest : public ::testing::TestWithParam<StopAtAnyMoment> {};

// The signal is sent at many moments from the start on: before the handlers are installed,
// during the form, just before the first request to the pipe and while it waits. A stop that
// lands between the last look at the flags and the start of a wait must end the run too.
TEST_P(StopAtAnyMomentTest, EveryRunEndsPromptlyByTheSignal) {
  const StopAtAnyMoment& moment = GetParam();
  TempDirectory directory;
  WriteWholeFile(directory.Path("uploads.lst"), LongListing(3));
  WriteWholeFile(directory.Path("answers.txt"), moment.answers);
  ASSERT_EQ(mkfifo(directory.Path(moment.pipe).c_str(), 0600), 0);
  using std::chrono::microseconds;
  for (microseconds delay{0}; delay <= microseconds(8000); delay += microseconds(100)) {
    // One second is the target; the bound is generous so that a loaded machine cannot fail it.
    test::ChildProcess child({.arguments = {std::string(DIRWEAVE_BINARY_DIR) + "/dirweave"},
                              .directory = directory.Path(""),
                              .input = test::ChildStream::File(directory.Path("answers.txt")),
                              .output = test::ChildStream::File(directory.Path("out.txt")),
                              .limit = std::chrono::seconds(4)});
    std::this_thread::sleep_for(delay);
    child.Signal(moment.signal);
    const test::ChildResult end = child.Wait();
    ASSERT_FALSE(end.timedOut) << "still running 4 s after the signal sent at " << delay.count()
                               << " us";
    const bool bySignal = end.signal == moment.signal;
    // The break key ends a run with status 0, once the program has taken it over.
    const bool byBreak = moment.signal == SIGINT && end.exitStatus == 0;
    EXPECT_TRUE(bySignal || byBreak) << "exit status " << end.exitStatus << ", signal "
                                     << end.signal << " at " << delay.count() << " us";
  }
  EXPECT_EQ(ReadWholeFile(directory.Path("uploads.lst")), LongListing(3));
}

const std::string kListingPipeAnswers = PlainAnswers("waiting.lst", "uploads.htm");
const std::string kPagePipeAnswers = PlainAnswers("uploads.lst", "waiting.htm");

INSTANTIATE_TEST_SUITE_P(
    Endings, StopAtAnyMomentTest,
    ::testing::Values(StopAtAnyMoment{"ListingPipeTerm", "waiting.lst", kListingPipeAnswers,
                                      SIGTERM},
                      StopAtAnyMoment{"ListingPipeInt", "waiting.lst", kListingPipeAnswers, SIGINT},
                      StopAtAnyMoment{"PagePipeTerm", "waiting.htm", kPagePipeAnswers, SIGTERM},
                      StopAtAnyMoment{"PagePipeHup", "waiting.htm", kPagePipeAnswers, SIGHUP},
                      StopAtAnyMoment{"PagePipeInt", "waiting.htm", kPagePipeAnswers, SIGINT}),
    [](const auto& param) { return std::string(param.param.what); });

/// The real program, as a test starts it: in `directory`, reading `input`, writing `output`.
test::ChildLaunch ProgramLaunch(const TempDirectory& directory, test::ChildStream input,
                                test::ChildStream output) {
  return {.arguments = {std::string(DIRWEAVE_BINARY_DIR) + "/dirweave"},
          .environment = {"TERM=xterm"},
          .directory = directory.Path(""),
          .input = std::move(input),
          .output = std::move(output),
          .limit = std::chrono::seconds(60)};
}

/// Sends `signal` and waits for the end; fails when the run outlives a generous bound.
test::ChildResult EndBy(test::ChildProcess& child, int signal) {
  const auto signalled = std::chrono::steady_clock::now();
  child.Signal(signal);
  const test::ChildResult end = child.Wait();
  // One second is the target; the bound is generous so that a loaded machine cannot fail it.
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(4))
      << "the run outlived the signal";
  return end;
}

class StalledTerminalTest : public ::testing::TestWithParam<int> {};

// A terminal that stops reading (a stalled remote session): the form is drawn again at every
// resize until the program's writes find no room; then a stop or fatal signal must still end it.
TEST_P(StalledTerminalTest, EndsByTheSignalAlthoughItsWritesFindNoRoom) {
  TempDirectory directory;
  test::PseudoTerminal pty;
  termios before{};
  tcgetattr(pty.terminal(), &before);
  test::ChildProcess child(ProgramLaunch(directory, test::ChildStream::Descriptor(pty.terminal()),
                                         test::ChildStream::Descriptor(pty.terminal())));
  for (int resize = 0; resize < 150; ++resize) {
    pty.Resize(resize % 2 == 0 ? TerminalSize{25, 80} : TerminalSize{50, 132});
    child.Signal(SIGWINCH);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(child.Running());
  const test::ChildResult end = EndBy(child, GetParam());
  EXPECT_EQ(end.signal, GetParam()) << "exit status " << end.exitStatus;
  termios after{};
  tcgetattr(pty.terminal(), &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag) << "the terminal's modes are given back";
  EXPECT_EQ(after.c_iflag, before.c_iflag);
}

INSTANTIATE_TEST_SUITE_P(Endings, StalledTerminalTest, ::testing::Values(SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto& param) { return std::string(sigabbrev_np(param.param)); });

TEST(FullStandardOutput, AStopEndsTheWaitForRoomForTheFinalScreen) {
  TempDirectory directory;
  WriteWholeFile(directory.Path("uploads.lst"), LongListing(3));
  WriteWholeFile(directory.Path("answers.txt"), ExampleAnswers());
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // A reader that never reads: the pipe is full before the program starts.
  fcntl(ends[1], F_SETFL, O_NONBLOCK);
  const std::string block(4096, 'f');
  while (write(ends[1], block.data(), block.size()) > 0) {
  }
  fcntl(ends[1], F_SETFL, 0);
  test::ChildProcess child(ProgramLaunch(directory,
                                         test::ChildStream::File(directory.Path("answers.txt")),
                                         test::ChildStream::Descriptor(ends[1])));
  close(ends[1]);
  // The page is closed before the final screen is written: the program's first wait is the
  // wait for room on standard output.
  ASSERT_TRUE(test::WaitUntilBlockedIn(child.Pid(), SYS_ppoll))
      << "the program never waited for room for the final screen";
  EXPECT_TRUE(ReadWholeFile(directory.Path("uploads.htm")).ends_with(kEndOfPage));
  ASSERT_TRUE(child.Running());
  const test::ChildResult end = EndBy(child, SIGTERM);
  EXPECT_EQ(end.signal, SIGTERM) << "exit status " << end.exitStatus;
  EXPECT_TRUE(ReadWholeFile(directory.Path("uploads.htm")).ends_with(kEndOfPage));
  close(ends[0]);
}

/// Writes all of `bytes` to `descriptor`.
bool WriteEverything(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

TEST(TwoRunsOnOnePage, TheSecondIs70AndTheFirstPageIsWhole) {
  TempDirectory together;
  const std::string listing = LongListing(2000);
  // The first run's listing is a pipe that the test holds open: its count pass waits there, with
  // the page open, until the test writes the listing into the pipe and lets go of it. By then the
  // listing's file has taken the pipe's name, and the row pass reads that.
  ASSERT_EQ(mkfifo(together.Path("big.lst").c_str(), 0600), 0);
  const int held = open(together.Path("big.lst").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  WriteWholeFile(together.Path("small.lst"), LongListing(3));
  WriteWholeFile(together.Path("big.txt"), PlainAnswers("big.lst", "same.htm"));
  WriteWholeFile(together.Path("small.txt"), PlainAnswers("small.lst", "same.htm"));
  test::ChildProcess first(ProgramLaunch(
      together, test::ChildStream::File(together.Path("big.txt")), test::ChildStream::Null()));
  ASSERT_TRUE(test::WaitUntilBlockedIn(first.Pid(), SYS_ppoll))
      << "the first run never waited for its listing";
  test::ChildLaunch secondLaunch = ProgramLaunch(
      together, test::ChildStream::File(together.Path("small.txt")), test::ChildStream::Captured());
  const test::ChildResult second = test::RunChild(secondLaunch);
  ASSERT_TRUE(first.Running()) << "the first run ended before the second began: no proof";
  EXPECT_EQ(second.exitStatus, 0);
  EXPECT_NE(second.output.find("Error code [ 70 ] has occored"), std::string::npos)
      << second.output;
  WriteWholeFile(together.Path("big.file"), listing);
  std::filesystem::rename(together.Path("big.file"), together.Path("big.lst"));
  EXPECT_TRUE(WriteEverything(held, listing));
  close(held);
  EXPECT_EQ(first.Wait().exitStatus, 0);

  TempDirectory alone;
  WriteWholeFile(alone.Path("big.lst"), listing);
  WriteWholeFile(alone.Path("big.txt"), PlainAnswers("big.lst", "same.htm"));
  EXPECT_EQ(test::RunChild(ProgramLaunch(alone, test::ChildStream::File(alone.Path("big.txt")),
                                         test::ChildStream::Null()))
                .exitStatus,
            0);
  const std::string page = ReadWholeFile(together.Path("same.htm"));
  EXPECT_EQ(page, ReadWholeFile(alone.Path("same.htm")))
      << "the first run's page is not the page of a run alone";
  EXPECT_NE(page.find(">file101999.z<"), std::string::npos) << "the rows are not all there";
}

TEST(PageHeldByAnotherProgram, AWholeFileLockGives70AndThePageIsLeftAsItIs) {
  TempDirectory directory;
  WriteWholeFile(directory.Path("uploads.lst"), LongListing(3));
  WriteWholeFile(directory.Path("held.htm"), "another program's page");
  WriteWholeFile(directory.Path("answers.txt"), PlainAnswers("uploads.lst", "held.htm"));
  const int holder = ::open(directory.Path("held.htm").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  const test::ChildResult run = test::RunChild(
      ProgramLaunch(directory, test::ChildStream::File(directory.Path("answers.txt")),
                    test::ChildStream::Captured()));
  ::close(holder);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.output.find("Error code [ 70 ] has occored"), std::string::npos) << run.output;
  EXPECT_EQ(ReadWholeFile(directory.Path("held.htm")), "another program's page");
}

/// Opens the pipe `path` for writing once a reader has opened it; -1 when none comes within a
/// generous bound.
int OpenPipeForWriting(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    const int pipe = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (pipe >= 0 || errno != ENXIO || std::chrono::steady_clock::now() > deadline) return pipe;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST(TwoRunsAppendingToThePage, TheRefusedRunWritesNothingIntoTheFirstRunsPage) {
  TempDirectory directory;
  ASSERT_EQ(mkfifo(directory.Path("waiting.lst").c_str(), 0600), 0);
  WriteWholeFile(directory.Path("first.txt"), PlainAnswers("waiting.lst", "out.htm"));
  WriteWholeFile(directory.Path("second.txt"), PlainAnswers("uploads.lst", "out.htm"));
  WriteWholeFile(directory.Path("uploads.lst"), LongListing(3));
  // Each run's page is out.htm, and so is its standard output: dirweave < answers >> out.htm.
  test::ChildProcess first(ProgramLaunch(directory,
                                         test::ChildStream::File(directory.Path("first.txt")),
                                         test::ChildStream::AppendTo(directory.Path("out.htm"))));
  // The first run opens its listing only once its page is open, emptied and locked.
  const int listing = OpenPipeForWriting(directory.Path("waiting.lst"));
  ASSERT_GE(listing, 0) << "the first run never opened its listing";
  const test::ChildResult second =
      test::RunChild(ProgramLaunch(directory, test::ChildStream::File(directory.Path("second.txt")),
                                   test::ChildStream::AppendTo(directory.Path("out.htm"))));
  EXPECT_EQ(second.exitStatus, 0);
  ::close(listing);  // an empty listing: its row pass reads nothing
  EXPECT_EQ(first.Wait().exitStatus, 0);
  const std::string page = ReadWholeFile(directory.Path("out.htm"));
  EXPECT_TRUE(page.starts_with("<HTML>\r\n")) << page;
  EXPECT_TRUE(page.ends_with(kEndOfPage)) << "something follows the first run's page: " << page;
  EXPECT_EQ(page.find("DIRWEAVE converter"), std::string::npos) << "a final screen in the page";
}

}  // namespace
}  // namespace dirweave::e2e
