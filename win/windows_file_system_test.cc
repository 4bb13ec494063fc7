// Tests of the Windows file layer on real files in a temporary folder.

#include "win/windows_file_system.h"

#include <gtest/gtest.h>

#include <string>

#include "errors/error_numbers.h"
#include "errors/testing/error_of.h"
#include "win/handle.h"
#include "win/testing/fake_retry_clock.h"
#include "win/testing/temp_folder.h"
#include "win/wide_names.h"

namespace dirweave {
namespace {

using namespace error_number;
using test::ErrorOf;
using test::FakeRetryClock;
using test::ReadWholeFile;
using test::StopOf;
using test::TempFolder;
using test::WriteWholeFile;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

/// A stop request the test sets.
struct TestStop : StopRequest {
  StopCause cause = StopCause::kNone;
  StopCause Pending() const override { return cause; }
};

/// A drive letter that names no drive on this machine.
std::string MissingDrive() {
  const DWORD drives = GetLogicalDrives();
  for (char letter = 'Z'; letter >= 'D'; --letter) {
    if ((drives & (1U << (letter - 'A'))) == 0) return std::string(1, letter) + ":";
  }
  return {};
}

/// Opens `path` for writing as another program would, sharing nothing but reading.
Handle OpenAsOtherWriter(const std::string& path) {
  return Handle(CreateFileW(WideFileName(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

class WindowsFileSystemTest : public testing::Test {
 protected:
  std::string ReadAll(const std::string& name) {
    auto file = files_.OpenForReading(name);
    std::string contents;
    char buffer[512];
    while (const std::size_t count = file->Read(buffer, sizeof buffer))
      contents.append(buffer, count);
    file->Close();
    return contents;
  }
  void WritePage(const std::string& name, const std::string& keepIntact, const std::string& text) {
    auto page = files_.CreateForWriting(name, keepIntact);
    page->Write(text.data(), text.size());
    page->Close();
  }

  TempFolder dir_;
  TestStop stop_;
  FakeRetryClock clock_;
  WindowsFileSystem files_{stop_, clock_};
};

TEST_F(WindowsFileSystemTest, ReadsAndWritesEveryByteAsItIs) {
  // CR LF, a lone LF, byte 26 (the old end-of-file mark) and every other byte survive, across
  // 512-byte reads.
  std::string bytes;
  for (int i = 0; i < 1300; ++i) bytes += static_cast<char>(i % 256);
  bytes += "\r\n\n\x1a\r";
  WriteWholeFile(dir_.Path("in.lst"), bytes);
  EXPECT_EQ(ReadAll(dir_.Path("in.lst")), bytes);
  WritePage(dir_.Path("out.htm"), dir_.Path("in.lst"), bytes);
  EXPECT_EQ(ReadWholeFile(dir_.Path("out.htm")), bytes);
}

TEST_F(WindowsFileSystemTest, RefusesListingsByKind) {
  CreateDirectoryW(WideFileName(dir_.Path("folder")).c_str(), nullptr);
  const std::string drive = MissingDrive();
  ASSERT_FALSE(drive.empty());
  EXPECT_EQ(ErrorOf([&] { files_.OpenForReading(""); }), kBadFileNameOrNumber);
  EXPECT_EQ(ErrorOf([&] { files_.OpenForReading(dir_.Path("none.lst")); }), kFileNotFound);
  EXPECT_EQ(ErrorOf([&] { files_.OpenForReading(dir_.Path("none\\in.lst")); }), kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { files_.OpenForReading(drive + "\\in.lst"); }), kNoSuchDrive);
  EXPECT_EQ(ErrorOf([&] { files_.OpenForReading(drive + "in.lst"); }), kNoSuchDrive);
  EXPECT_EQ(ErrorOf([&] { files_.OpenForReading(dir_.Path("*.lst")); }), kMalformedName);
  EXPECT_EQ(ErrorOf([&] { files_.OpenForReading(dir_.Path("folder")); }), kAccessRefused);
}

TEST_F(WindowsFileSystemTest, RefusesPagesByKind) {
  CreateDirectoryW(WideFileName(dir_.Path("folder")).c_str(), nullptr);
  const std::string drive = MissingDrive();
  EXPECT_EQ(ErrorOf([&] { files_.CreateForWriting(dir_.Path("none\\p.htm"), ""); }), kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { files_.CreateForWriting(drive + "\\p.htm", ""); }), kNoSuchDrive);
  EXPECT_EQ(ErrorOf([&] { files_.CreateForWriting(dir_.Path("p?.htm"), ""); }), kMalformedName);
  EXPECT_EQ(ErrorOf([&] { files_.CreateForWriting(dir_.Path("folder"), ""); }), kAccessRefused);
}

TEST_F(WindowsFileSystemTest, RefusesThePageThatIsTheListingUnderAnyName) {
  CreateDirectoryW(WideFileName(dir_.Path("sub")).c_str(), nullptr);
  WriteWholeFile(dir_.Path("Files.lst"), "the listing");
  ASSERT_NE(CreateHardLinkW(WideFileName(dir_.Path("linked.htm")).c_str(),
                            WideFileName(dir_.Path("Files.lst")).c_str(), nullptr),
            0);
  auto listing = files_.OpenForReading(dir_.Path("Files.lst"));
  for (const std::string& other :
       {dir_.Path("FILES.LST"), dir_.Path("files.lst"), dir_.Path("sub\\..\\Files.lst"),
        dir_.Path(".\\Files.lst"), dir_.Path("linked.htm")}) {
    EXPECT_EQ(ErrorOf([&] { files_.CreateForWriting(other, dir_.Path("Files.lst")); }),
              kAccessRefused)
        << other;
  }
  listing->Close();
  EXPECT_EQ(ReadWholeFile(dir_.Path("Files.lst")), "the listing");
}

TEST_F(WindowsFileSystemTest, RefusesTheListingThatIsThePage) {
  auto page = files_.CreateForWriting(dir_.Path("page.htm"), "");
  EXPECT_EQ(ErrorOf([&] { files_.OpenForReading(dir_.Path("PAGE.HTM")); }), kAccessRefused);
  page->Close();
}

TEST_F(WindowsFileSystemTest, APageThatAnotherProgramWritesIsRefusedAndKept) {
  WriteWholeFile(dir_.Path("page.htm"), "the first page");
  {
    const Handle other = OpenAsOtherWriter(dir_.Path("page.htm"));
    ASSERT_TRUE(other.valid());
    EXPECT_EQ(ErrorOf([&] { files_.CreateForWriting(dir_.Path("page.htm"), ""); }), kLockConflict);
  }
  EXPECT_EQ(clock_.pauses, 40) << "tried again every 50 ms for 2 s";
  EXPECT_EQ(ReadWholeFile(dir_.Path("page.htm")), "the first page");
  // And the other way round: while this page is written, nobody else may write it.
  auto page = files_.CreateForWriting(dir_.Path("page.htm"), "");
  EXPECT_FALSE(OpenAsOtherWriter(dir_.Path("page.htm")).valid());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  page->Close();
}

TEST_F(WindowsFileSystemTest, APageHeldForAMomentIsWrittenOnceFree) {
  WriteWholeFile(dir_.Path("page.htm"), "the first page");
  Handle other = OpenAsOtherWriter(dir_.Path("page.htm"));
  ASSERT_TRUE(other.valid());
  clock_.onPause = [&](int pauses) {
    if (pauses == 3) other.Close();
  };
  WritePage(dir_.Path("page.htm"), "", "new");
  EXPECT_EQ(clock_.pauses, 3);
  EXPECT_EQ(ReadWholeFile(dir_.Path("page.htm")), "new");
}

TEST_F(WindowsFileSystemTest, AMappedPageIsWrittenOnceItIsLetGo) {
  // Windows refuses to empty a file of which another program maps a section (wine refuses its
  // open): both are tried again.
  WriteWholeFile(dir_.Path("page.htm"), "the first page");
  Handle file(CreateFileW(WideFileName(dir_.Path("page.htm")).c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  Handle mapping(CreateFileMappingW(file.get(), nullptr, PAGE_READWRITE, 0, 0, nullptr));
  void* view = MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  file.Close();
  clock_.onPause = [&](int pauses) {
    if (pauses != 2) return;
    UnmapViewOfFile(view);
    mapping.Close();
  };
  WritePage(dir_.Path("page.htm"), "", "new");
  EXPECT_EQ(clock_.pauses, 2);
  EXPECT_EQ(ReadWholeFile(dir_.Path("page.htm")), "new");
}

TEST_F(WindowsFileSystemTest, AListingHeldForAMomentIsReadOnceFree) {
  WriteWholeFile(dir_.Path("in.lst"), "the listing");
  // Held as a scanner may hold it: sharing nothing.
  Handle other(CreateFileW(WideFileName(dir_.Path("in.lst")).c_str(), GENERIC_READ, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(other.valid());
  clock_.onPause = [&](int pauses) {
    if (pauses == 2) other.Close();
  };
  EXPECT_EQ(ReadAll(dir_.Path("in.lst")), "the listing");
  EXPECT_EQ(clock_.pauses, 2);
}

TEST_F(WindowsFileSystemTest, AListingHeldThroughoutIsALockConflict) {
  WriteWholeFile(dir_.Path("in.lst"), "the listing");
  const Handle other(CreateFileW(WideFileName(dir_.Path("in.lst")).c_str(), GENERIC_READ, 0,
                                 nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(other.valid());
  EXPECT_EQ(ErrorOf([&] { files_.OpenForReading(dir_.Path("in.lst")); }), kLockConflict);
  EXPECT_EQ(clock_.pauses, 40);
}

TEST_F(WindowsFileSystemTest, AStopEndsTheTriesAtABusyPage) {
  WriteWholeFile(dir_.Path("page.htm"), "the first page");
  const Handle other = OpenAsOtherWriter(dir_.Path("page.htm"));
  ASSERT_TRUE(other.valid());
  clock_.onPause = [&](int pauses) {
    if (pauses == 2) stop_.cause = StopCause::kBreakKey;
  };
  EXPECT_EQ(StopOf([&] { files_.CreateForWriting(dir_.Path("page.htm"), ""); }),
            StopCause::kBreakKey);
  EXPECT_EQ(clock_.pauses, 2);
  EXPECT_EQ(ReadWholeFile(dir_.Path("page.htm")), "the first page");
}

TEST_F(WindowsFileSystemTest, EmptiesAnExistingPageOnlyOnceItIsOpen) {
  WriteWholeFile(dir_.Path("page.htm"), "an older and longer page");
  WritePage(dir_.Path("page.htm"), "", "new");
  EXPECT_EQ(ReadWholeFile(dir_.Path("page.htm")), "new");
}

TEST_F(WindowsFileSystemTest, KeepsLongNamesAndCodePage437Characters) {
  // 130 is é: the file gets the Unicode name, whole.
  WritePage(dir_.Path("Caf\x82 page with a long name.html"), "", "x");
  const std::wstring wide = WideFileName(dir_.Path("")) + L"Caf\u00e9 page with a long name.html";
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(wide.c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  FindClose(search);
  EXPECT_EQ(std::wstring(found.cFileName), L"Caf\u00e9 page with a long name.html");
}

TEST_F(WindowsFileSystemTest, TakesVerbatimNamesAlsoBeyond260Characters) {
  // Two folders of 120 characters each: the page's path is longer than 260 characters.
  std::string folder = "\\\\?\\" + dir_.Path(std::string(120, 'a'));
  ASSERT_NE(CreateDirectoryW(WideFileName(folder).c_str(), nullptr), 0);
  folder += "\\" + std::string(120, 'b');
  ASSERT_NE(CreateDirectoryW(WideFileName(folder).c_str(), nullptr), 0);
  const std::string page = folder + "\\page.htm";
  ASSERT_GT(page.size(), 260U);
  WriteWholeFile(dir_.Path("in.lst"), "the listing");
  WritePage(page, dir_.Path("in.lst"), "the page");
  EXPECT_EQ(ReadWholeFile(page), "the page");
  // The listing under its verbatim name is still the listing.
  EXPECT_EQ(ErrorOf([&] {
              files_.CreateForWriting("\\\\?\\" + dir_.Path("in.lst"), dir_.Path("in.lst"));
            }),
            kAccessRefused);
  EXPECT_EQ(ErrorOf([&] {
              files_.CreateForWriting(dir_.Path("in.lst"), "\\\\?\\" + dir_.Path("IN.LST"));
            }),
            kAccessRefused);
  EXPECT_EQ(ReadWholeFile(dir_.Path("in.lst")), "the listing");
}

TEST_F(WindowsFileSystemTest, DeviceNamesNameTheDevice) {
  WritePage("NUL", "", "nothing stays");
  EXPECT_EQ(ReadAll("NUL"), "");
}

TEST_F(WindowsFileSystemTest, ADeviceThatIsNotThereIsANoSuchDrive) {
  // This machine has no ninth port, no ninth printer port and no printer.
  EXPECT_EQ(ErrorOf([&] { files_.OpenForReading("LPT9"); }), kNoSuchDrive);
  EXPECT_EQ(ErrorOf([&] { files_.CreateForWriting("COM9", ""); }), kNoSuchDrive);
  EXPECT_EQ(ErrorOf([&] { files_.CreateForWriting("PRN", dir_.Path("in.lst")); }), kNoSuchDrive);
}

TEST_F(WindowsFileSystemTest, APendingStopEndsOpensAndReads) {
  WriteWholeFile(dir_.Path("in.lst"), "text");
  auto file = files_.OpenForReading(dir_.Path("in.lst"));
  stop_.cause = StopCause::kBreakKey;
  char buffer[512];
  EXPECT_EQ(StopOf([&] { file->Read(buffer, sizeof buffer); }), StopCause::kBreakKey);
  file->Close();
  stop_.cause = StopCause::kStopRequest;
  EXPECT_EQ(StopOf([&] { files_.OpenForReading(dir_.Path("in.lst")); }), StopCause::kStopRequest);
  EXPECT_EQ(StopOf([&] { files_.CreateForWriting(dir_.Path("out.htm"), ""); }),
            StopCause::kStopRequest);
  EXPECT_EQ(GetFileAttributesW(WideFileName(dir_.Path("out.htm")).c_str()),
            INVALID_FILE_ATTRIBUTES);
}

/// A page that exists before the run beside a listing, and what the run's open gives.
struct ExistingPage {
  const char* name;
  std::string page;
  std::string listing;
  int error;
};

std::string Bytes(std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>('A' + i % 23);
  return bytes;
}

TEST_F(WindowsFileSystemTest, APageThatHoldsTheListingIs75AndBothAreLeftAsTheyAre) {
  std::string changedInTheBlock = Bytes(2000);
  changedInTheBlock[511] = '!';
  std::string changedAfterTheBlock = Bytes(2000);
  changedAfterTheBlock[512] = '!';
  for (const ExistingPage& c : {ExistingPage{"same", Bytes(2000), Bytes(2000), kAccessRefused},
                                {"after", changedAfterTheBlock, Bytes(2000), kAccessRefused},
                                {"in the block", changedInTheBlock, Bytes(2000), 0},
                                {"longer", Bytes(2001), Bytes(2000), 0},
                                {"small", Bytes(40), Bytes(40), kAccessRefused},
                                {"empty", "", "", 0}}) {
    WriteWholeFile(dir_.Path("files.lst"), c.listing);
    WriteWholeFile(dir_.Path("page.htm"), c.page);
    EXPECT_EQ(ErrorOf([&] { WritePage(dir_.Path("page.htm"), dir_.Path("files.lst"), "new"); }),
              c.error)
        << c.name;
    EXPECT_EQ(ReadWholeFile(dir_.Path("files.lst")), c.listing) << c.name;
    EXPECT_EQ(ReadWholeFile(dir_.Path("page.htm")), c.error == 0 ? "new" : c.page) << c.name;
  }
}

TEST_F(WindowsFileSystemTest, AStopRequestLeavesThePageUnstoredAndTheBreakKeyStoresIt) {
  for (const StopCause cause : {StopCause::kNone, StopCause::kBreakKey, StopCause::kStopRequest}) {
    stop_.cause = StopCause::kNone;
    auto page = files_.CreateForWriting(dir_.Path("page.htm"), "");
    page->Write("kept", 4);
    stop_.cause = cause;
    EXPECT_EQ(StopOf([&] { page->Store(); }),
              cause == StopCause::kStopRequest ? cause : StopCause::kNone);
    page->Close();
    EXPECT_EQ(ReadWholeFile(dir_.Path("page.htm")), "kept");
  }
}

TEST_F(WindowsFileSystemTest, AListingRefusedAsThePageIsKnownAsThePageAndAHeldPageIsNot) {
  WriteWholeFile(dir_.Path("held.htm"), "another program's page");
  WriteWholeFile(dir_.Path("files.lst"), "the listing");
  const Handle onHeld(CreateFileW(WideFileName(dir_.Path("held.htm")).c_str(), GENERIC_READ,
                                  kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  const Handle onListing(CreateFileW(WideFileName(dir_.Path("files.lst")).c_str(), GENERIC_READ,
                                     kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  {
    const Handle other = OpenAsOtherWriter(dir_.Path("held.htm"));
    ASSERT_TRUE(other.valid());
    EXPECT_EQ(ErrorOf([&] { files_.CreateForWriting(dir_.Path("held.htm"), ""); }), kLockConflict);
  }
  EXPECT_FALSE(files_.IsPage(onHeld.get())) << "the final screen goes where cmd sends it";
  EXPECT_EQ(
      ErrorOf([&] { files_.CreateForWriting(dir_.Path("FILES.LST"), dir_.Path("files.lst")); }),
      kAccessRefused);
  EXPECT_TRUE(files_.IsPage(onListing.get()));
}

TEST_F(WindowsFileSystemTest, KnowsTheHandlesOfThePage) {
  WriteWholeFile(dir_.Path("other.htm"), "");
  auto page = files_.CreateForWriting(dir_.Path("page.htm"), "");
  page->Close();
  const Handle samePage(CreateFileW(WideFileName(dir_.Path("PAGE.htm")).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  const Handle other(CreateFileW(WideFileName(dir_.Path("other.htm")).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_TRUE(files_.IsPage(samePage.get()));
  EXPECT_FALSE(files_.IsPage(other.get()));
}

}  // namespace
}  // namespace dirweave
