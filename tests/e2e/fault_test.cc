#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "convert/testing/temp_directory.h"

namespace dirweave::e2e {
namespace {

using test::ReadWholeFile;
using test::TempDirectory;
using test::WriteWholeFile;

/// Runs the real program in `directory` with `answers` as its standard input and a pipe as its
/// standard output, with files limited to `fileSizeLimit` bytes (0: no limit). SIGXFSZ keeps
/// its default action, as after `ulimit -f` in a shell: the program itself must ignore it, so
/// that a write past the limit fails as on a full disk. Returns what it printed.
std::string RunProgram(const TempDirectory& directory, const std::string& answers,
                       rlim_t fileSizeLimit) {
  WriteWholeFile(directory.Path("answers.txt"), answers);
  int output[2];
  if (pipe(output) != 0) return "";
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(directory.Path("").c_str()) != 0) _exit(120);
    const int input = open("answers.txt", O_RDONLY);
    dup2(input, 0);
    dup2(output[1], 1);
    close(output[0]);
    signal(SIGXFSZ, SIG_DFL);
    if (fileSizeLimit > 0) {
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    const std::string program = std::string(DIRWEAVE_BINARY_DIR) + "/dirweave";
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(121);
  }
  close(output[1]);
  std::string printed;
  char buffer[4096];
  ssize_t got;
  while ((got = read(output[0], buffer, sizeof buffer)) > 0) {
    printed.append(buffer, static_cast<std::size_t>(got));
  }
  close(output[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  return printed;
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

constexpr char kAnswers[] =
    "uploads.lst\r\nUpload area\r\npaper.gif\r\n1\r\nuploads.htm\r\nfiles/\r\nMain "
    "page\r\nindex.htm\r\n";

TEST(DiskFull, FillingDuringTheRowsShowsError61AndKeepsWhatFitted) {
  TempDirectory whole;
  WriteWholeFile(whole.Path("uploads.lst"), LongListing(2000));
  RunProgram(whole, kAnswers, 0);
  const std::string completePage = ReadWholeFile(whole.Path("uploads.htm"));
  ASSERT_GT(completePage.size(), 200000u);

  TempDirectory full;
  WriteWholeFile(full.Path("uploads.lst"), LongListing(2000));
  constexpr rlim_t kRoom = 100000;
  const std::string screen = RunProgram(full, kAnswers, kRoom);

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
  const char* answers;
  const char* command;  ///< run by /bin/sh in the directory; the program is "$DIRWEAVE"
  const char* page;
};

class ScriptedRunTest : public ::testing::TestWithParam<ScriptedRun> {
 protected:
  /// Runs the case and returns the shell's exit status.
  int Run(const TempDirectory& directory) {
    WriteWholeFile(directory.Path("uploads.lst"), LongListing(3));
    WriteWholeFile(directory.Path("answers.txt"), GetParam().answers);
    const std::string program = std::string(DIRWEAVE_BINARY_DIR) + "/dirweave";
    const std::string command =
        "cd '" + directory.Path("") + "' && DIRWEAVE='" + program + "' && " + GetParam().command;
    return std::system(command.c_str());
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
    ::testing::Values(
        ScriptedRun{"ListingNamedLikeTheNewPage",
                    "ghost.htm\r\nUpload area\r\n\r\n1\r\nghost.htm\r\nfiles/\r\nMain "
                    "page\r\nindex.htm\r\n",
                    "\"$DIRWEAVE\" < answers.txt > out.txt", "ghost.htm"},
        ScriptedRun{"PageOnStandardOutput",
                    "uploads.lst\r\nUpload area\r\n\r\n1\r\n/dev/stdout\r\nfiles/\r\nMain "
                    "page\r\nindex.htm\r\n",
                    "\"$DIRWEAVE\" < answers.txt > out.txt", "out.txt"},
        ScriptedRun{"InputAfterTheLastAnswerIsLeftToTheNextReader",
                    "uploads.lst\r\nUpload area\r\n\r\n1\r\nuploads.htm\r\nfiles/\r\nMain "
                    "page\r\nindex.htm\r\nthe rest\r\n",
                    "(\"$DIRWEAVE\"; cat) < answers.txt > out.txt", "uploads.htm"}),
    [](const auto& param) { return std::string(param.param.what); });

/// A conversion that waits from its first request to a pipe on: a listing that nobody writes,
/// or a page that nobody reads; and the signal that must end it at whatever moment it lands.
struct StopAtAnyMoment {
  const char* what;
  const char* pipe;
  const char* answers;
  int signal;
};

/// Starts the real program in `directory` with answers.txt as its standard input and out.txt
/// as its standard output; returns its process id.
pid_t StartProgram(const TempDirectory& directory) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(directory.Path("").c_str()) != 0) _exit(120);
    const int input = open("answers.txt", O_RDONLY);
    const int output = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(input, 0);
    dup2(output, 1);
    const std::string program = std::string(DIRWEAVE_BINARY_DIR) + "/dirweave";
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(121);
  }
  return child;
}

/// The wait status of `child` once it has ended, or -1 when it has not ended within `bound`
/// (it is then killed).
int WaitAtMost(pid_t child, std::chrono::milliseconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return status;
}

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
    const pid_t child = StartProgram(directory);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(delay);
    kill(child, moment.signal);
    // One second is the target; the bound is generous so that a loaded machine cannot fail it.
    const int status = WaitAtMost(child, std::chrono::seconds(4));
    ASSERT_NE(status, -1) << "still running 4 s after the signal sent at " << delay.count()
                          << " us";
    const bool bySignal = WIFSIGNALED(status) && WTERMSIG(status) == moment.signal;
    // The break key ends a run with status 0, once the program has taken it over.
    const bool byBreak = moment.signal == SIGINT && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(bySignal || byBreak) << "status " << status << " at " << delay.count() << " us";
  }
  EXPECT_EQ(ReadWholeFile(directory.Path("uploads.lst")), LongListing(3));
}

constexpr char kListingPipeAnswers[] =
    "waiting.lst\r\nUpload area\r\n\r\n1\r\nuploads.htm\r\nfiles/\r\nMain "
    "page\r\nindex.htm\r\n";
constexpr char kPagePipeAnswers[] =
    "uploads.lst\r\nUpload area\r\n\r\n1\r\nwaiting.htm\r\nfiles/\r\nMain "
    "page\r\nindex.htm\r\n";

INSTANTIATE_TEST_SUITE_P(
    Endings, StopAtAnyMomentTest,
    ::testing::Values(StopAtAnyMoment{"ListingPipeTerm", "waiting.lst", kListingPipeAnswers,
                                      SIGTERM},
                      StopAtAnyMoment{"ListingPipeInt", "waiting.lst", kListingPipeAnswers, SIGINT},
                      StopAtAnyMoment{"PagePipeTerm", "waiting.htm", kPagePipeAnswers, SIGTERM},
                      StopAtAnyMoment{"PagePipeHup", "waiting.htm", kPagePipeAnswers, SIGHUP},
                      StopAtAnyMoment{"PagePipeInt", "waiting.htm", kPagePipeAnswers, SIGINT}),
    [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace dirweave::e2e
