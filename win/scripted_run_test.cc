// Tests of the whole scripted run on Windows: answers from a pipe, real files, control events.

#include "win/scripted_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "convert/testing/fixed_clock.h"
#include "win/handle.h"
#include "win/testing/pipe.h"
#include "win/testing/temp_folder.h"
#include "win/wide_names.h"

namespace dirweave {
namespace {

using test::ReadWholeFile;
using test::TempFolder;
using test::WriteWholeFile;

constexpr std::chrono::milliseconds kSoon{200};

/// Delivers the console control `event` to the handler from another thread a moment from now,
/// while the run waits; the future tells whether the handler took it.
std::future<bool> DeliveredSoon(DWORD event) {
  return std::async(std::launch::async, [event] {
    std::this_thread::sleep_for(kSoon);
    return ControlEvents::OnEvent(event) != FALSE;
  });
}

/// Answers for the listing `listing` and the page `page`, in CR LF lines.
std::string Answers(const std::string& listing, const std::string& title, const std::string& page) {
  return listing + "\r\n" + title + "\r\n\r\n1\r\n" + page + "\r\nfiles/\r\nMain\r\nindex.htm\r\n";
}

class ScriptedRunTest : public testing::Test {
 protected:
  /// Runs with `answers` on the input; returns the status, the screen in screen_.
  int Run(const std::string& answers) {
    input_.Send(answers);
    input_.writeEnd.Close();
    int status = 0;
    {
      const Handle output(CreateFileW(WideFileName(dir_.Path("screen.txt")).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr));
      WindowsFileSystem files(events_);
      status = RunScripted(input_.readEnd.get(), output.get(), ScreenTarget::kFileOrPipe, files,
                           clock_, events_);
    }
    screen_ = ReadWholeFile(dir_.Path("screen.txt"));
    return status;
  }

  /// The name of a pipe that sends nothing: a listing that keeps the conversion waiting.
  std::string SilentPipe() {
    const std::string name = "\\\\.\\pipe\\dirweave-run-" + std::to_string(GetCurrentProcessId());
    silent_ = Handle(CreateNamedPipeW(WideFileName(name).c_str(), PIPE_ACCESS_OUTBOUND,
                                      PIPE_TYPE_BYTE, 1, 512, 512, 0, nullptr));
    return name;
  }

  TempFolder dir_;
  test::Pipe input_;
  ControlEvents events_;
  test::FixedClock clock_;
  Handle silent_;
  std::string screen_;
};

TEST_F(ScriptedRunTest, ConvertsTheListingAndWritesTheFinalScreen) {
  WriteWholeFile(dir_.Path("in.lst"), "ARCHIVE.ZIP     51234  03-01-24  First\r\n");
  EXPECT_EQ(Run(Answers(dir_.Path("in.lst"), "Caf\xc3\xa9", dir_.Path("out.htm"))), 0);
  const std::string page = ReadWholeFile(dir_.Path("out.htm"));
  EXPECT_NE(page.find("Caf&#233;"), std::string::npos);
  EXPECT_NE(page.find("files/archive.zip"), std::string::npos);
  EXPECT_NE(screen_.find("Title of your page        : Caf\u00e9"), std::string::npos) << screen_;
}

TEST_F(ScriptedRunTest, AnswersThatEndEarlyAre62) {
  EXPECT_EQ(Run("in.lst\r\nTitle\r\n"), 0);
  EXPECT_NE(screen_.find("code [ 62 ]"), std::string::npos) << screen_;
}

TEST_F(ScriptedRunTest, TheBreakKeyEndsTheForm) {
  ControlEvents::OnEvent(CTRL_C_EVENT);
  EXPECT_EQ(Run(Answers("in.lst", "Title", "out.htm")), 0);
  EXPECT_NE(screen_.find("*Break*"), std::string::npos) << screen_;
}

TEST_F(ScriptedRunTest, TheBreakKeyEndsAConversionThatWaitsForItsListing) {
  const std::string listing = SilentPipe();
  auto delivered = DeliveredSoon(CTRL_BREAK_EVENT);
  EXPECT_EQ(Run(Answers(listing, "Title", dir_.Path("out.htm"))), 0);
  EXPECT_TRUE(delivered.get());
  EXPECT_NE(screen_.find("*Break*"), std::string::npos) << screen_;
  EXPECT_FALSE(events_.StopEventCame());
}

TEST_F(ScriptedRunTest, ACloseEventStopsTheConversionWithTheFilesClosed) {
  const std::string listing = SilentPipe();
  auto delivered = DeliveredSoon(CTRL_CLOSE_EVENT);
  EXPECT_EQ(Run(Answers(listing, "Title", dir_.Path("out.htm"))), 0);
  EXPECT_TRUE(events_.StopEventCame());
  EXPECT_EQ(screen_.find("*Break*"), std::string::npos) << screen_;
  // The page is closed: another program may write it now.
  const Handle other(CreateFileW(WideFileName(dir_.Path("out.htm")).c_str(), GENERIC_WRITE, 0,
                                 nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_TRUE(other.valid());
  events_.RunEnded();
  EXPECT_TRUE(delivered.get());
}

}  // namespace
}  // namespace dirweave
