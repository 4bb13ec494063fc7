#include "posix/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "errors/run_error.h"
#include "errors/testing/error_of.h"
#include "posix/testing/temp_directory.h"
#include "testing/case_name.h"

namespace dirweave {
namespace {

using test::ReadWholeFile;
using test::TempDirectory;
using test::WriteWholeFile;

using test::ErrorOf;

class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteWholeFile(dir_.Path("files.lst"), "A.ZIP  1  01-01-24 a\r\n");
    std::filesystem::create_directory(dir_.Path("sub"));
  }

  int OpenError(const std::string& name) {
    return ErrorOf([&] { files_.OpenForReading(name)->Close(); });
  }
  int CreateError(const std::string& name, const std::string& keepIntact = "") {
    return ErrorOf([&] { files_.CreateForWriting(name, keepIntact)->Close(); });
  }

  TempDirectory dir_;
  PosixFileSystem files_;
};

TEST_F(PosixFileSystemTest, ReadsAListingToItsEnd) {
  auto file = files_.OpenForReading(dir_.Path("files.lst"));
  char buffer[512];
  EXPECT_EQ(file->Read(buffer, sizeof buffer), 22u);
  EXPECT_EQ(std::string(buffer, 5), "A.ZIP");
  EXPECT_EQ(file->Read(buffer, sizeof buffer), 0u);
  file->Close();
}

TEST_F(PosixFileSystemTest, RefusesListingNamesByKind) {
  const std::string longPart(300, 'n');
  struct Case {
    std::string name;
    int number;
  };
  for (const Case& c :
       {Case{"", 52}, Case{dir_.Path("*.lst"), 64}, Case{dir_.Path("file?.lst"), 64},
        Case{dir_.Path("a\tb"), 64}, Case{dir_.Path(longPart), 64},
        Case{dir_.Path("missing.lst"), 53},
        Case{dir_.Path("FILES.LST"), 53},  // names keep their case
        Case{dir_.Path("nodir/files.lst"), 76}, Case{dir_.Path("nodir/deeper/files.lst"), 76},
        Case{dir_.Path("files.lst/x"), 76}, Case{dir_.Path("sub"), 75}}) {
    EXPECT_EQ(OpenError(c.name), c.number) << c.name;
  }
}

TEST_F(PosixFileSystemTest, RefusesPageNamesByKind) {
  const std::string longPart(300, 'n');
  struct Case {
    std::string name;
    int number;
  };
  for (const Case& c : {Case{"", 52}, Case{dir_.Path("*.htm"), 64}, Case{dir_.Path(longPart), 64},
                        Case{dir_.Path("nodir/page.htm"), 76},
                        Case{dir_.Path("files.lst/page.htm"), 76}, Case{dir_.Path("sub"), 75}}) {
    EXPECT_EQ(CreateError(c.name), c.number) << c.name;
    EXPECT_FALSE(std::filesystem::exists(dir_.Path("nodir")));
  }
}

TEST_F(PosixFileSystemTest, AnUnwritableExistingFileIs75) {
  // Root passes over permission bits, but not a file that the system never lets be written.
  const std::string unwritable = "/sys/kernel/notes";
  if (!std::filesystem::exists(unwritable)) GTEST_SKIP() << "no " << unwritable;
  EXPECT_EQ(CreateError(unwritable), 75);
}

TEST_F(PosixFileSystemTest, EmptiesAnExistingLongerPage) {
  const std::string page = dir_.Path("page.htm");
  WriteWholeFile(page, std::string(10000, 'o'));
  auto file = files_.CreateForWriting(page, dir_.Path("files.lst"));
  file->Write("new", 3);
  file->Close();
  EXPECT_EQ(ReadWholeFile(page), "new");
}

TEST_F(PosixFileSystemTest, CreatesAPageNamedLikeAListingThatDoesNotExist) {
  const std::string page = dir_.Path("new.htm");
  EXPECT_EQ(CreateError(page, page), 0);
  EXPECT_TRUE(std::filesystem::exists(page));
}

TEST_F(PosixFileSystemTest, NeverOpensTheListingAsThePage) {
  const std::string listing = dir_.Path("files.lst");
  const std::string before = ReadWholeFile(listing);
  std::filesystem::create_symlink(listing, dir_.Path("symlink.htm"));
  std::filesystem::create_hard_link(listing, dir_.Path("hardlink.htm"));
  const std::string relative = std::filesystem::relative(listing).string();
  for (const std::string& page : {listing, dir_.Path("symlink.htm"), dir_.Path("hardlink.htm"),
                                  dir_.Path("sub/../files.lst"), relative}) {
    EXPECT_EQ(CreateError(page, listing), 75) << page;
    EXPECT_EQ(ReadWholeFile(listing), before) << page;
  }
  // The other way round: the listing reached through the link.
  EXPECT_EQ(CreateError(listing, dir_.Path("symlink.htm")), 75);
  EXPECT_EQ(ReadWholeFile(listing), before);
}

TEST_F(PosixFileSystemTest, RefusesTheListingAsThePageBeforeTheSystemRefusesToWriteIt) {
  // A running program may not be opened for writing; as the listing named for the page too,
  // it is refused for being the listing, not for being busy.
  std::error_code error;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) GTEST_SKIP() << "no /proc/self/exe";
  const int probe = ::open(program.c_str(), O_WRONLY | O_CLOEXEC);
  if (probe >= 0) {
    ::close(probe);
    GTEST_SKIP() << "this system lets a running program be written";
  }
  ASSERT_EQ(errno, ETXTBSY);
  const std::string link = dir_.Path("program-link");
  std::filesystem::create_symlink(program, link);
  const auto size = std::filesystem::file_size(program);
  for (const std::string& page : {program, link}) {
    EXPECT_EQ(CreateError(page, program), 75) << page;
  }
  EXPECT_EQ(CreateError(program, link), 75);
  EXPECT_EQ(std::filesystem::file_size(program), size);
}

TEST_F(PosixFileSystemTest, AFullDiskIs61) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto file = files_.CreateForWriting("/dev/full", dir_.Path("files.lst"));
  EXPECT_EQ(ErrorOf([&] { file->Write("x", 1); }), 61);
  file->Close();
}

TEST_F(PosixFileSystemTest, WritesPagesLargerThanOneWrite) {
  const std::string page = dir_.Path("big.htm");
  const std::string text(3 * 1024 * 1024 + 7, 'b');
  auto file = files_.CreateForWriting(page, "");
  file->Write(text.data(), text.size());
  file->Close();
  EXPECT_EQ(std::filesystem::file_size(page), text.size());
}

/// The lock another open of `name` would meet for writing: F_UNLCK when it could take one.
short LockSeenByOthers(const std::string& name) {
  const int other = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  EXPECT_EQ(::fcntl(other, F_OFD_GETLK, &probe), 0);
  ::close(other);
  return probe.l_type;
}

TEST_F(PosixFileSystemTest, ThePageIsLockedForWritingUntilItsClose) {
  const std::string page = dir_.Path("page.htm");
  auto file = files_.CreateForWriting(page, dir_.Path("files.lst"));
  EXPECT_EQ(LockSeenByOthers(page), F_WRLCK);
  file->Write("new", 3);
  EXPECT_EQ(LockSeenByOthers(page), F_WRLCK);
  file->Close();
  EXPECT_EQ(LockSeenByOthers(page), F_UNLCK);
  EXPECT_EQ(ReadWholeFile(page), "new");
}

TEST_F(PosixFileSystemTest, APageThatAnotherWriterHoldsIs70AndStaysAsItIs) {
  const std::string page = dir_.Path("page.htm");
  auto first = files_.CreateForWriting(page, "");
  first->Write("first run's page", 16);
  PosixFileSystem second;
  EXPECT_EQ(ErrorOf([&] { second.CreateForWriting(page, "")->Close(); }), 70);
  first->Close();
  EXPECT_EQ(ReadWholeFile(page), "first run's page") << "neither emptied nor written";
  // Once the first writer has closed the page, it is free again.
  EXPECT_EQ(ErrorOf([&] { second.CreateForWriting(page, "")->Close(); }), 0);
  EXPECT_EQ(ReadWholeFile(page), "");
}

/// True when another open of `name` could take an exclusive whole-file lock (flock) now.
bool WholeFileLockFree(const std::string& name) {
  const int other = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  const bool free = ::flock(other, LOCK_EX | LOCK_NB) == 0;
  ::close(other);
  return free;
}

TEST_F(PosixFileSystemTest, ThePageHoldsAWholeFileLockUntilItsClose) {
  const std::string page = dir_.Path("page.htm");
  auto file = files_.CreateForWriting(page, dir_.Path("files.lst"));
  EXPECT_FALSE(WholeFileLockFree(page));
  file->Write("new", 3);
  file->Close();
  EXPECT_TRUE(WholeFileLockFree(page));
}

/// A lock another program holds on a file, by one of the conventions; returns false when it
/// could not be taken.
struct HeldLock {
  std::string name;
  std::function<bool(int descriptor)> take;
};

/// A record lock of the whole file by `command` (F_OFD_SETLK, F_SETLK) of `type`.
bool TakeRecordLock(int descriptor, int command, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return ::fcntl(descriptor, command, &lock) == 0;
}

class LockedPageTest : public ::testing::TestWithParam<HeldLock> {};

TEST_P(LockedPageTest, APageHeldByEitherConventionIs70AndStaysAsItIs) {
  TempDirectory dir;
  const std::string page = dir.Path("page.htm");
  WriteWholeFile(page, "another program's page");
  const int holder = ::open(page.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_TRUE(GetParam().take(holder));
  PosixFileSystem files;
  EXPECT_EQ(ErrorOf([&] { files.CreateForWriting(page, "")->Close(); }), 70);
  EXPECT_EQ(ReadWholeFile(page), "another program's page") << "neither emptied nor written";
  ::close(holder);
  EXPECT_EQ(ErrorOf([&] { files.CreateForWriting(page, "")->Close(); }), 0) << "free again";
  EXPECT_EQ(ReadWholeFile(page), "");
}

INSTANTIATE_TEST_SUITE_P(
    Conventions, LockedPageTest,
    ::testing::Values(
        HeldLock{"OpenFileRecordLock",
                 [](int fd) { return TakeRecordLock(fd, F_OFD_SETLK, F_WRLCK); }},
        HeldLock{"ProcessRecordLock", [](int fd) { return TakeRecordLock(fd, F_SETLK, F_WRLCK); }},
        HeldLock{"SharedRecordLock",
                 [](int fd) { return TakeRecordLock(fd, F_OFD_SETLK, F_RDLCK); }},
        HeldLock{"ExclusiveWholeFileLock", [](int fd) { return ::flock(fd, LOCK_EX) == 0; }},
        HeldLock{"SharedWholeFileLock", [](int fd) { return ::flock(fd, LOCK_SH) == 0; }}),
    test::NamedBy([](const HeldLock& c) { return c.name; }));

/// A page that exists before the run, beside a listing of 2000 bytes.
struct ExistingPage {
  std::string name;
  std::string page;
  std::string listing;
  int error;  ///< of CreateForWriting
};

std::string Bytes(std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>('A' + i % 23);
  return bytes;
}

/// `bytes` with the byte at `at` changed.
std::string ChangedAt(std::string bytes, std::size_t at) {
  bytes[at] = '!';
  return bytes;
}

class ExistingPageTest : public ::testing::TestWithParam<ExistingPage> {};

TEST_P(ExistingPageTest, APageThatHoldsTheListingIs75AndBothAreLeftAsTheyAre) {
  TempDirectory dir;
  WriteWholeFile(dir.Path("files.lst"), GetParam().listing);
  WriteWholeFile(dir.Path("page.htm"), GetParam().page);
  PosixFileSystem files;
  EXPECT_EQ(ErrorOf([&] {
              auto page = files.CreateForWriting(dir.Path("page.htm"), dir.Path("files.lst"));
              page->Write("new", 3);
              page->Close();
            }),
            GetParam().error);
  EXPECT_EQ(ReadWholeFile(dir.Path("files.lst")), GetParam().listing);
  EXPECT_EQ(ReadWholeFile(dir.Path("page.htm")), GetParam().error == 0 ? "new" : GetParam().page);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExistingPageTest,
    ::testing::Values(
        ExistingPage{"SameSizeAndFirstBlock", Bytes(2000), Bytes(2000), 75},
        ExistingPage{"DifferentAfterTheFirstBlock", ChangedAt(Bytes(2000), 512), Bytes(2000), 75},
        ExistingPage{"DifferentInTheFirstBlock", ChangedAt(Bytes(2000), 511), Bytes(2000), 0},
        ExistingPage{"OneByteLonger", Bytes(2001), Bytes(2000), 0},
        ExistingPage{"ShorterThanABlockAndSame", Bytes(40), Bytes(40), 75},
        ExistingPage{"EmptyListingAndPage", "", "", 0}),
    test::NamedBy([](const ExistingPage& c) { return c.name; }));

TEST_F(PosixFileSystemTest, AListingIsReadWhileAnotherProgramLocksIt) {
  const std::string listing = dir_.Path("files.lst");
  const int holder = ::open(listing.c_str(), O_RDWR | O_CLOEXEC);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &lock), 0);
  auto file = files_.OpenForReading(listing);
  char buffer[512];
  EXPECT_EQ(file->Read(buffer, sizeof buffer), 22u);
  file->Close();
  ::close(holder);
}

TEST_F(PosixFileSystemTest, DevicesAreWrittenByManyAtOnce) {
  if (!std::filesystem::exists("/dev/null")) GTEST_SKIP() << "no /dev/null";
  auto first = files_.CreateForWriting("/dev/null", "");
  PosixFileSystem second;
  EXPECT_EQ(ErrorOf([&] {
              auto other = second.CreateForWriting("/dev/null", "");
              other->Write("y", 1);
              other->Close();
            }),
            0);
  first->Close();
}

}  // namespace
}  // namespace dirweave
