#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "convert/file_system.h"
#include "convert/temp_directory.h"
#include "errors/program_stop.h"
#include "errors/testing/error_of.h"
#include "errors/testing/settable_stop.h"

namespace dirweave {
namespace {

using test::ErrorOf;
using test::ReadWholeFile;
using test::SettableStop;
using test::TempDirectory;
using test::WriteWholeFile;

/// The cause of the ProgramStop that `action` throws; kNone when it throws none.
StopCause StopOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ProgramStop& stop) {
    return stop.cause;
  }
  return StopCause::kNone;
}

class RealFileSystemStopTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteWholeFile(dir_.Path("files.lst"), std::string(2000, 'x')); }

  TempDirectory dir_;
  SettableStop stop_;
  RealFileSystem files_{stop_};
};

TEST_F(RealFileSystemStopTest, APendingStopIsNoticedBeforeEveryOpenAndEveryRead) {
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

TEST_F(RealFileSystemStopTest, APendingStopLetsThePageBeWrittenOutAndClosed) {
  const std::string page = dir_.Path("page.htm");
  auto file = files_.CreateForWriting(page, "");
  stop_.cause = StopCause::kStopRequest;
  file->Write("kept", 4);
  file->Close();
  EXPECT_EQ(ReadWholeFile(page), "kept");
}

TEST_F(RealFileSystemStopTest, TheListingThatIsThePageBeingWrittenIs75) {
  const std::string page = dir_.Path("ghost.htm");
  auto written = files_.CreateForWriting(page, page);
  std::filesystem::create_hard_link(page, dir_.Path("link.htm"));
  EXPECT_EQ(ErrorOf([&] { files_.OpenForReading(page); }), 75);
  EXPECT_EQ(ErrorOf([&] { files_.OpenForReading(dir_.Path("link.htm")); }), 75);
  EXPECT_EQ(ErrorOf([&] { files_.OpenForReading(dir_.Path("files.lst"))->Close(); }), 0);
  written->Close();
}

TEST_F(RealFileSystemStopTest, KnowsWhetherADescriptorIsOnThePage) {
  const std::string page = dir_.Path("page.htm");
  const int before = ::open(dir_.Path("files.lst").c_str(), O_RDONLY | O_CLOEXEC);
  files_.CreateForWriting(page, "")->Close();
  const int onPage = ::open(page.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_TRUE(files_.IsPage(onPage));
  EXPECT_FALSE(files_.IsPage(before));
  EXPECT_FALSE(RealFileSystem().IsPage(onPage)) << "no page created yet";
  ::close(onPage);
  ::close(before);
}

TEST_F(RealFileSystemStopTest, DevicesWhereStoringDoesNotApplyCloseWithoutError) {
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
