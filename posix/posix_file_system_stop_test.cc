#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "errors/program_stop.h"
#include "errors/testing/error_of.h"
#include "posix/posix_file_system.h"
#include "posix/testing/settable_stop.h"
#include "posix/testing/temp_directory.h"

namespace dirweave {
namespace {

using test::ErrorOf;
using test::ReadWholeFile;
using test::SettableStop;
using test::StopOf;
using test::TempDirectory;
using test::WriteWholeFile;

class PosixFileSystemStopTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteWholeFile(dir_.Path("files.lst"), std::string(2000, 'x')); }

  TempDirectory dir_;
  SettableStop stop_;
  PosixFileSystem files_{stop_};
};

TEST_F(PosixFileSystemStopTest, APendingStopIsNoticedBeforeEveryOpenAndEveryRead) {
  const std::string listing = dir_.Path("files.lst");
  const std::string page = dir_.Path("page.htm");
  const std::function<void()> steps[] = {
      [&] { files_.OpenForReading(listing); },
      [&] { files_.CreateForWriting(page, listing); },
  };
  for (const StopCause cause : {StopCause::kBreakKey, StopCause::kStopRequest}) {
    stop_.cause = cause;
    for (const auto& step : steps) EXPECT_EQ(StopOf(step), cause);
  }
  EXPECT_FALSE(std::filesystem::exists(page)) << "no page is created once a stop is pending";

  // A stop that comes while the listing is read is noticed at the next 512-byte request.
  stop_.cause = StopCause::kNone;
  auto file = files_.OpenForReading(listing);
  char buffer[512];
  EXPECT_EQ(file->Read(buffer, sizeof buffer), sizeof buffer);
  stop_.cause = StopCause::kStopRequest;
  EXPECT_EQ(StopOf([&] { file->Read(buffer, sizeof buffer); }), StopCause::kStopRequest);
}

TEST_F(PosixFileSystemStopTest, APendingStopLetsThePageBeWrittenOutAndClosed) {
  const std::string page = dir_.Path("page.htm");
  auto file = files_.CreateForWriting(page, "");
  stop_.cause = StopCause::kStopRequest;
  file->Write("kept", 4);
  file->Close();
  EXPECT_EQ(ReadWholeFile(page), "kept");
}

TEST_F(PosixFileSystemStopTest, RegularFilesAreNeverWaitedFor) {
  auto listing = files_.OpenForReading(dir_.Path("files.lst"));
  auto page = files_.CreateForWriting(dir_.Path("page.htm"), dir_.Path("files.lst"));
  char buffer[512];
  std::size_t total = 0;
  while (const std::size_t count = listing->Read(buffer, sizeof buffer)) {
    page->Write(buffer, count);
    total += count;
  }
  listing->Close();
  page->Close();
  EXPECT_EQ(total, 2000u);
  EXPECT_TRUE(stop_.waits.empty());
}

TEST_F(PosixFileSystemStopTest, APipeListingWithNoWriterOpensAtOnceAndItsReadEndsOnlyByAStop) {
  const std::string pipe = dir_.Path("waiting.lst");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const StopCause cause : {StopCause::kBreakKey, StopCause::kStopRequest}) {
    SettableStop stop;
    // Three waits end early without a stop; the read must not take them for the pipe's end.
    stop.causeInWait = cause;
    stop.quietWaits = 3;
    PosixFileSystem files(stop);
    auto listing = files.OpenForReading(pipe);
    char buffer[512];
    EXPECT_EQ(StopOf([&] { listing->Read(buffer, sizeof buffer); }), cause);
    ASSERT_EQ(stop.waits.size(), 4u);
    for (const auto& wait : stop.waits) {
      EXPECT_GE(wait.descriptor, 0);
      EXPECT_EQ(wait.readiness, Readiness::kReadable);
      EXPECT_FALSE(wait.limit.has_value());
    }
    listing->Close();
  }
}

TEST_F(PosixFileSystemStopTest, APipeListingGivesWhatItsWriterWritesAndThenItsEnd) {
  const std::string pipe = dir_.Path("fed.lst");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  auto listing = files_.OpenForReading(pipe);
  const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "abc", 3), 3);
  ::close(writer);
  char buffer[512];
  EXPECT_EQ(listing->Read(buffer, sizeof buffer), 3u);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_EQ(listing->Read(buffer, sizeof buffer), 0u);
  EXPECT_FALSE(stop_.waits.empty());
  listing->Close();
}

TEST_F(PosixFileSystemStopTest, APipePageWithNoReaderIsAskedForInShortStepsThatAStopEnds) {
  const std::string pipe = dir_.Path("waiting.htm");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  stop_.causeInWait = StopCause::kStopRequest;
  stop_.quietWaits = 2;
  EXPECT_EQ(StopOf([&] { files_.CreateForWriting(pipe, dir_.Path("files.lst")); }),
            StopCause::kStopRequest);
  ASSERT_EQ(stop_.waits.size(), 3u);
  for (const auto& wait : stop_.waits) {
    EXPECT_LT(wait.descriptor, 0) << "a wait for the time alone";
    ASSERT_TRUE(wait.limit.has_value());
    EXPECT_GT(wait.limit->count(), 0);
    EXPECT_LE(wait.limit->count(), 100);
  }
}

/// A SettableStop that also tells another thread how often the file layer waited.
class CountedWaits : public SettableStop {
 public:
  mutable std::atomic<int> count{0};
  WaitEnd WaitUntilReady(int descriptor, Readiness readiness,
                         std::optional<std::chrono::milliseconds> limit) const override {
    ++count;
    return SettableStop::WaitUntilReady(descriptor, readiness, limit);
  }
};

TEST_F(PosixFileSystemStopTest, APipePageGetsEveryByteAlsoWhenItIsFull) {
  const std::string pipe = dir_.Path("read.htm");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  CountedWaits stop;
  PosixFileSystem files(stop);
  auto page = files.CreateForWriting(pipe, dir_.Path("files.lst"));
  ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);
  std::string received;
  std::thread drain([&] {
    // Read only once the writer has met the full pipe and waited for room.
    while (stop.count == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(reader, buffer, sizeof buffer)) > 0) {
      received.append(buffer, static_cast<std::size_t>(count));
    }
  });
  // Far more than a pipe holds: the writer must wait for room and go on with the rest.
  std::string written;
  for (int i = 0; written.size() < 1024 * 1024; ++i) written += std::to_string(i) + ",";
  page->Write(written.data(), written.size());
  page->Close();
  drain.join();
  ::close(reader);
  EXPECT_EQ(received, written);
  ASSERT_FALSE(stop.waits.empty());
  EXPECT_EQ(stop.waits.front().readiness, Readiness::kWritable);
}

TEST_F(PosixFileSystemStopTest, APageUnderAnotherHoldersLeaseIsWaitedForInStepsThatAStopEnds) {
  const std::string page = dir_.Path("leased.htm");
  WriteWholeFile(page, "old");
  // The holder of a lease is told by SIGIO that someone wants the file.
  const auto savedIo = std::signal(SIGIO, SIG_IGN);
  const int holder = ::open(page.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  if (::fcntl(holder, F_SETLEASE, F_RDLCK) != 0) {
    ::close(holder);
    std::signal(SIGIO, savedIo);
    GTEST_SKIP() << "this file system gives no leases";
  }
  stop_.causeInWait = StopCause::kStopRequest;
  stop_.quietWaits = 2;
  EXPECT_EQ(StopOf([&] { files_.CreateForWriting(page, dir_.Path("files.lst")); }),
            StopCause::kStopRequest)
      << "a lease is no lock conflict: the open waits for it";
  EXPECT_EQ(stop_.waits.size(), 3u);
  EXPECT_EQ(ReadWholeFile(page), "old");

  // Once the holder gives its lease up, the open goes on.
  std::thread giver([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::fcntl(holder, F_SETLEASE, F_UNLCK);
  });
  PosixFileSystem patient;
  auto file = patient.CreateForWriting(page, dir_.Path("files.lst"));
  file->Write("new", 3);
  file->Close();
  giver.join();
  ::close(holder);
  std::signal(SIGIO, savedIo);
  EXPECT_EQ(ReadWholeFile(page), "new");
}

TEST_F(PosixFileSystemStopTest, TheListingThatIsThePageBeingWrittenIs75) {
  const std::string page = dir_.Path("ghost.htm");
  auto written = files_.CreateForWriting(page, page);
  std::filesystem::create_hard_link(page, dir_.Path("link.htm"));
  EXPECT_EQ(ErrorOf([&] { files_.OpenForReading(page); }), 75);
  EXPECT_EQ(ErrorOf([&] { files_.OpenForReading(dir_.Path("link.htm")); }), 75);
  EXPECT_EQ(ErrorOf([&] { files_.OpenForReading(dir_.Path("files.lst"))->Close(); }), 0);
  written->Close();
}

TEST_F(PosixFileSystemStopTest, KnowsWhetherADescriptorIsOnThePage) {
  const std::string page = dir_.Path("page.htm");
  const int before = ::open(dir_.Path("files.lst").c_str(), O_RDONLY | O_CLOEXEC);
  files_.CreateForWriting(page, "")->Close();
  const int onPage = ::open(page.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_TRUE(files_.IsPage(onPage));
  EXPECT_FALSE(files_.IsPage(before));
  EXPECT_FALSE(PosixFileSystem().IsPage(onPage)) << "no page created yet";
  ::close(onPage);
  ::close(before);
}

TEST_F(PosixFileSystemStopTest, DevicesWhereStoringDoesNotApplyCloseWithoutError) {
  for (const char* device : {"/dev/null", "/dev/zero"}) {
    if (::access(device, W_OK) != 0) continue;
    const int error = ErrorOf([&] {
      auto file = files_.CreateForWriting(device, "");
      file->Write("x", 1);
      file->Close();
    });
    EXPECT_EQ(error, 0) << device;
  }
}

}  // namespace
}  // namespace dirweave
