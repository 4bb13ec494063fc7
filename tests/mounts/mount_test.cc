// The real program with its listing and page reached through other mounts of one folder, and
// with a page whose storage is slow.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "posix/testing/temp_directory.h"
#include "testing/case_name.h"
#include "testing/child_process.h"
#include "tests/e2e/answers_file_launch.h"
#include "tests/e2e/long_listing.h"
#include "tests/mounts/mounts.h"

namespace dirweave::e2e {
namespace {

using test::LongListing;
using test::ReadWholeFile;
using test::TempDirectory;
using test::WriteWholeFile;

/// Writes a listing of about `megabytes` MB into `path`.
void WriteBigListing(const std::string& path, int megabytes) {
  const std::string block = LongListing(10000);
  std::ofstream out(path, std::ios::binary);
  for (std::size_t written = 0; written < std::size_t(megabytes) * 1024 * 1024;
       written += block.size()) {
    out << block;
  }
}

/// The real program in `directory` with the example answers for `listing` and `page` (paths
/// from there), its final screen captured.
test::ChildLaunch ProgramLaunch(const TempDirectory& directory, const std::string& listing,
                                const std::string& page) {
  return test::AnswersFileLaunch(directory, test::PlainAnswers(listing, page));
}

/// One file named by two paths of two mounts of one folder: the listing by one, the page by
/// the other.
struct TwoViews {
  std::string name;
  bool pageThroughTheMount;  ///< else the listing is named through it
};

constexpr char kRefused[] = "Error code [ 75 ] has occored";

void ExpectTheListingRefusedAsThePage(const TempDirectory& directory, const std::string& plain,
                                      const std::string& mounted, bool pageThroughTheMount) {
  const std::string listing = LongListing(40);
  WriteWholeFile(plain + "/x.lst", listing);
  const std::string listingName = (pageThroughTheMount ? plain : mounted) + "/x.lst";
  const std::string pageName = (pageThroughTheMount ? mounted : plain) + "/x.lst";
  const test::ChildResult run = test::RunChild(ProgramLaunch(directory, listingName, pageName));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.output.find(kRefused), std::string::npos) << run.output;
  EXPECT_EQ(ReadWholeFile(plain + "/x.lst"), listing) << "the listing was written over";
}

class OverlayTest : public ::testing::TestWithParam<TwoViews> {};

TEST_P(OverlayTest, TheListingSeenThroughTheOverlayIsNeverThePage) {
  TempDirectory directory;
  test::OverlayMount overlay(directory.Path("overlay"));
  if (!overlay.failure.empty()) GTEST_SKIP() << overlay.failure;
  ExpectTheListingRefusedAsThePage(directory, overlay.upper, overlay.merged,
                                   GetParam().pageThroughTheMount);
}

class MirrorTest : public ::testing::TestWithParam<TwoViews> {};

TEST_P(MirrorTest, TheListingSeenThroughTheMirrorIsNeverThePage) {
  TempDirectory directory;
  std::filesystem::create_directory(directory.Path("source"));
  test::MirrorMount mirror(directory.Path("source"), directory.Path("mirror"));
  if (!mirror.failure.empty()) GTEST_SKIP() << mirror.failure;
  mirror.LetStoresGo();
  ExpectTheListingRefusedAsThePage(directory, directory.Path("source"), directory.Path("mirror"),
                                   GetParam().pageThroughTheMount);
}

const auto kViews = ::testing::Values(TwoViews{"PageThroughTheMount", true},
                                      TwoViews{"ListingThroughTheMount", false});
const auto kViewNames = test::NamedBy([](const TwoViews& c) { return c.name; });
INSTANTIATE_TEST_SUITE_P(Views, OverlayTest, kViews, kViewNames);
INSTANTIATE_TEST_SUITE_P(Views, MirrorTest, kViews, kViewNames);

/// How a run with its page on slow storage ends, and whether its page is stored.
struct SlowStorageEnding {
  std::string name;
  int signal;  ///< sent once the page is being written; 0: none, the run ends by itself
  bool stored;
};

class SlowStorageTest : public ::testing::TestWithParam<SlowStorageEnding> {};

// Each store waits until the test sees it begin; a run that must end without waiting for
// storage must never begin one.
TEST_P(SlowStorageTest, OnlyAStopRequestEndsTheRunWithoutStoringThePage) {
  TempDirectory directory;
  std::filesystem::create_directory(directory.Path("source"));
  test::MirrorMount mirror(directory.Path("source"), directory.Path("mirror"));
  if (!mirror.failure.empty()) GTEST_SKIP() << mirror.failure;
  mirror.LetStoresGoOnTheFirst();
  const SlowStorageEnding& ending = GetParam();
  if (ending.signal == 0) {
    WriteWholeFile(directory.Path("uploads.lst"), LongListing(3));
  } else {
    WriteBigListing(directory.Path("uploads.lst"), 100);
  }
  test::ChildProcess run(ProgramLaunch(directory, "uploads.lst", "mirror/page.htm"));
  if (ending.signal != 0) {
    ASSERT_TRUE(mirror.AwaitEvent("write")) << "the page was never written";
    run.Signal(ending.signal);
  }
  const test::ChildResult end = run.Wait();
  EXPECT_FALSE(end.timedOut);
  if (ending.signal == SIGTERM || ending.signal == SIGHUP) {
    EXPECT_EQ(end.signal, ending.signal) << "exit status " << end.exitStatus;
  } else {
    EXPECT_EQ(end.exitStatus, 0) << "signal " << end.signal;
  }
  EXPECT_EQ(mirror.Count("fsync"), ending.stored ? 1 : 0);
  EXPECT_TRUE(ReadWholeFile(directory.Path("source/page.htm")).starts_with("<HTML>\r\n"))
      << "the page keeps what was written";
}

INSTANTIATE_TEST_SUITE_P(Endings, SlowStorageTest,
                         ::testing::Values(SlowStorageEnding{"Term", SIGTERM, false},
                                           SlowStorageEnding{"Hup", SIGHUP, false},
                                           SlowStorageEnding{"BreakKey", SIGINT, true},
                                           SlowStorageEnding{"Normal", 0, true}),
                         test::NamedBy([](const SlowStorageEnding& c) { return c.name; }));

}  // namespace
}  // namespace dirweave::e2e
