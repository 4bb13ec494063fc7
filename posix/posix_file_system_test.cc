#include "posix/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include "errors/run_error.h"
#include "errors/testing/error_of.h"
#include "posix/testing/temp_directory.h"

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
