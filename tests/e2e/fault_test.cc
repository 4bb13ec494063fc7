#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "convert/testing/example_settings.h"
#include "posix/testing/pseudo_terminal.h"
#include "posix/testing/temp_directory.h"
#include "testing/child_process.h"

namespace dirweave::e2e {
namespace {

using test::ReadWholeFile;
using test::TempDirectory;
using test::WriteWholeFile;

/// Runs the real program in `directory` with `answers` as its standard input and its standard
/// output captured, with files limited to `fileSizeLimit` bytes (0: no limit). SIGXFSZ keeps
/// its default action, as after `ulimit -f` in a shell: the program itself must ignore it, so
/// that a write past the limit fails as on a full disk. Returns what it printed.
std::string RunProgram(const TempDirectory& directory, const std::string& answers,
                       rlim_t fileSizeLimit) {
  WriteWholeFile(directory.Path("answers.txt"), answers);
  test::ChildLaunch launch;
  launch.arguments = {std::string(DIRWEAVE_BINARY_DIR) + "/dirweave"};
  launch.directory = directory.Path("");
  launch.input = test::ChildStream::File(directory.Path("answers.txt"));
  launch.output = test::ChildStream::Captured();
  launch.fileSizeLimit = fileSizeLimit;
  launch.limit = std::chrono::seconds(60);
  const test::ChildResult run = test::RunChild(launch);
  EXPECT_EQ(run.exitStatus, 0) << "signal " << run.signal << (run.timedOut ? ", timed out" : "");
  return run.output;
}

/// A listing of `lines` entry lines, each over 100 bytes of page.
std::string LongListing(int lines) {
  std::string listing;
  for (int i = 0; i < lines; ++i) {
    listing += "FILE" + std::to_string(100000 + i) + ".ZIP     4096  03-01-24 Entry number " +
               std::to_string(i) + "\r\n";
  }
  return listing;
}

/// The answers of the example run, as typed input.
std::string ExampleAnswers() {
  return test::AnswerInput(test::ExampleSettings("uploads.lst", "uploads.htm"));
}

/// The example answers with another listing and page and no background picture.
std::string PlainAnswers(const std::string& listing, const std::string& page) {
  ConversionSettings settings = test::ExampleSettings(listing, page);
  settings.backgroundPicture = "";
  return test::AnswerInput(settings);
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
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!ReadWholeFile(directory.Path("uploads.htm")).ends_with(kEndOfPage) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(child.Running()) << "the final screen found room";
  const test::ChildResult end = EndBy(child, SIGTERM);
  EXPECT_EQ(end.signal, SIGTERM) << "exit status " << end.exitStatus;
  EXPECT_TRUE(ReadWholeFile(directory.Path("uploads.htm")).ends_with(kEndOfPage));
  close(ends[0]);
}

/// Writes a listing of about `megabytes` MB into `path`.
void WriteBigListing(const std::string& path, int megabytes) {
  const std::string block = LongListing(10000);
  std::ofstream out(path, std::ios::binary);
  for (std::size_t written = 0; written < std::size_t(megabytes) * 1024 * 1024;
       written += block.size()) {
    out << block;
  }
}

/// True when the two files hold the same bytes.
bool SameBytes(const std::string& a, const std::string& b) {
  std::ifstream first(a, std::ios::binary);
  std::ifstream second(b, std::ios::binary);
  std::vector<char> one(1 << 20);
  std::vector<char> other(1 << 20);
  while (first && second) {
    first.read(one.data(), static_cast<std::streamsize>(one.size()));
    second.read(other.data(), static_cast<std::streamsize>(other.size()));
    if (first.gcount() != second.gcount()) return false;
    if (!std::equal(one.begin(), one.begin() + first.gcount(), other.begin())) return false;
  }
  return first.eof() && second.eof();
}

TEST(TwoRunsOnOnePage, TheSecondIs70AndTheFirstPageIsWhole) {
  TempDirectory together;
  WriteBigListing(together.Path("big.lst"), 300);
  WriteWholeFile(together.Path("small.lst"), LongListing(3));
  WriteWholeFile(together.Path("big.txt"), PlainAnswers("big.lst", "same.htm"));
  WriteWholeFile(together.Path("small.txt"), PlainAnswers("small.lst", "same.htm"));
  test::ChildProcess first(ProgramLaunch(
      together, test::ChildStream::File(together.Path("big.txt")), test::ChildStream::Null()));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(together.Path("same.htm")) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  test::ChildLaunch secondLaunch = ProgramLaunch(
      together, test::ChildStream::File(together.Path("small.txt")), test::ChildStream::Captured());
  const test::ChildResult second = test::RunChild(secondLaunch);
  ASSERT_TRUE(first.Running()) << "the first run ended before the second began: no proof";
  EXPECT_EQ(second.exitStatus, 0);
  EXPECT_NE(second.output.find("Error code [ 70 ] has occored"), std::string::npos)
      << second.output;
  EXPECT_EQ(first.Wait().exitStatus, 0);

  TempDirectory alone;
  std::filesystem::create_hard_link(together.Path("big.lst"), alone.Path("big.lst"));
  WriteWholeFile(alone.Path("big.txt"), PlainAnswers("big.lst", "same.htm"));
  EXPECT_EQ(test::RunChild(ProgramLaunch(alone, test::ChildStream::File(alone.Path("big.txt")),
                                         test::ChildStream::Null()))
                .exitStatus,
            0);
  EXPECT_TRUE(SameBytes(together.Path("same.htm"), alone.Path("same.htm")))
      << "the first run's page is not the page of a run alone";
}

}  // namespace
}  // namespace dirweave::e2e
