// The checks of the in-memory files on their own use.
#include "convert/testing/memory_file_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "errors/testing/error_of.h"

namespace dirweave::test {
namespace {

struct MisuseCase {
  const char* name;
  std::function<void(MemoryFileSystem&)> use;
  const char* misuse;  ///< nullptr: the use is a correct one
};

void ReadToTheEndAndClose(MemoryFileSystem& files) {
  auto listing = files.OpenForReading("uploads.lst");
  char buffer[512];
  while (listing->Read(buffer, sizeof buffer) > 0) {
  }
  listing->Close();
}

const MisuseCase kMisuseCases[] = {
    {"ReadAndCloseOnce", ReadToTheEndAndClose, nullptr},
    {"WriteAndCloseOnce",
     [](MemoryFileSystem& files) {
       auto page = files.CreateForWriting("uploads.htm", "uploads.lst");
       page->Write("<HTML>", 6);
       page->Close();
     },
     nullptr},
    {"ReadAfterClose",
     [](MemoryFileSystem& files) {
       auto listing = files.OpenForReading("uploads.lst");
       listing->Close();
       char byte;
       listing->Read(&byte, 1);
     },
     "read from a closed listing"},
    {"WriteAfterClose",
     [](MemoryFileSystem& files) {
       auto page = files.CreateForWriting("uploads.htm", "uploads.lst");
       page->Close();
       page->Write("x", 1);
     },
     "write to a closed page"},
    {"ListingClosedTwice",
     [](MemoryFileSystem& files) {
       auto listing = files.OpenForReading("uploads.lst");
       listing->Close();
       listing->Close();
     },
     "a listing was closed twice"},
    {"PageClosedTwice",
     [](MemoryFileSystem& files) {
       auto page = files.CreateForWriting("uploads.htm", "uploads.lst");
       page->Close();
       page->Close();
     },
     "a page was closed twice"},
    {"ListingDropped", [](MemoryFileSystem& files) { files.OpenForReading("uploads.lst"); },
     "a listing was dropped without a close"},
    {"PageDropped",
     [](MemoryFileSystem& files) { files.CreateForWriting("uploads.htm", "uploads.lst"); },
     "a page was dropped without a close"},
};

class MisuseTest : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(MisuseTest, RecordsEveryMisuseOnceAndNothingElse) {
  MemoryFileSystem files;
  files.abortOnMisuse = false;
  files.files["uploads.lst"] = "ARCHIVE.ZIP 512\r\n";
  GetParam().use(files);
  const std::vector<std::string> expected =
      GetParam().misuse ? std::vector<std::string>{GetParam().misuse} : std::vector<std::string>{};
  EXPECT_EQ(files.misuses, expected);
}

INSTANTIATE_TEST_SUITE_P(Uses, MisuseTest, ::testing::ValuesIn(kMisuseCases),
                         [](const ::testing::TestParamInfo<MisuseCase>& tested) {
                           return std::string(tested.param.name);
                         });

TEST(MemoryFileSystem, AbortsAtAMisuseUnlessToldToRecordIt) {
  EXPECT_DEATH(
      {
        MemoryFileSystem files;
        files.files["uploads.lst"] = "";
        auto listing = files.OpenForReading("uploads.lst");
        listing->Close();
        listing->Close();
      },
      "memory file system: a listing was closed twice");
}

TEST(MemoryFileSystem, CountsOpensAndRequestsAndReadsAfterTheEnd) {
  MemoryFileSystem files;
  files.files["uploads.lst"] = std::string(700, 'x');
  files.largestRead = 300;
  ReadToTheEndAndClose(files);
  ReadToTheEndAndClose(files);
  EXPECT_EQ(files.readOpens, 2);
  // 300, 300, 100, then the read that finds the end, for each of the two opens.
  EXPECT_EQ(files.readRequests, std::vector<std::size_t>(8, 512));
  EXPECT_EQ(files.readsAfterEnd, 0);
  EXPECT_EQ(files.openFiles, 0);
  EXPECT_TRUE(files.misuses.empty());
}

TEST(MemoryFileSystem, RefusesAMissingListingAndAPageOverTheListing) {
  MemoryFileSystem files;
  files.files["uploads.lst"] = "";
  EXPECT_EQ(ErrorOf([&] { files.OpenForReading("other.lst"); }), 53);
  EXPECT_EQ(ErrorOf([&] { files.CreateForWriting("uploads.lst", "uploads.lst"); }), 75);
  EXPECT_EQ(files.readOpens, 0);
}

}  // namespace
}  // namespace dirweave::test
