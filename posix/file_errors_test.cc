#include "posix/file_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "errors/run_error.h"
#include "errors/testing/error_of.h"

namespace dirweave {
namespace {

struct ErrnoCase {
  int error;
  int number;
};

TEST(PageOpenError, MapsEachKindOfRefusal) {
  for (const ErrnoCase c : {ErrnoCase{ENOENT, 76},
                            {ENOTDIR, 76},
                            {ENAMETOOLONG, 64},
                            {EACCES, 75},
                            {EPERM, 75},
                            {EISDIR, 75},
                            {EROFS, 70},
                            {ETXTBSY, 70},
                            {EAGAIN, 70},
                            {EMFILE, 67},
                            {ENFILE, 67},
                            {ENOSPC, 67},
                            {EDQUOT, 67},
                            {ENOMEM, 7},
                            {EIO, 57},
                            {EINVAL, 75}}) {
    EXPECT_EQ(PageOpenError(c.error), c.number) << "errno " << c.error;
  }
}

TEST(ListingOpenError, MapsEachKindOfRefusal) {
  for (const ErrnoCase c : {ErrnoCase{ENOTDIR, 76},
                            {ENAMETOOLONG, 64},
                            {EACCES, 75},
                            {EPERM, 75},
                            {EISDIR, 75},
                            {EAGAIN, 70},
                            {EMFILE, 53},
                            {ENFILE, 53},
                            {ENOMEM, 7},
                            {EIO, 57},
                            {EINVAL, 53}}) {
    EXPECT_EQ(ListingOpenError(c.error, "files.lst"), c.number) << "errno " << c.error;
  }
}

TEST(ListingOpenError, AMissingFileIs53AndAMissingDirectoryOnItsPath76) {
  const std::string here = std::filesystem::temp_directory_path().string();
  EXPECT_EQ(ListingOpenError(ENOENT, "no-such-file.lst"), 53);
  EXPECT_EQ(ListingOpenError(ENOENT, here + "/no-such-file.lst"), 53);
  EXPECT_EQ(ListingOpenError(ENOENT, "/no-such-file.lst"), 53);
  EXPECT_EQ(ListingOpenError(ENOENT, here + "/no-such-dir/x/files.lst"), 76);
}

TEST(ReadAndWriteErrors, MapEachKindOfFailure) {
  for (const ErrnoCase c : {ErrnoCase{EIO, 57}, {EAGAIN, 70}, {EBADF, 75}, {EISDIR, 75}}) {
    EXPECT_EQ(ReadError(c.error), c.number) << "errno " << c.error;
  }
  for (const ErrnoCase c : {ErrnoCase{ENOSPC, 61},
                            {EDQUOT, 61},
                            {EFBIG, 61},
                            {EIO, 25},
                            {EROFS, 70},
                            {EAGAIN, 70},
                            {EBADF, 75},
                            {EPIPE, 75}}) {
    EXPECT_EQ(WriteError(c.error), c.number) << "errno " << c.error;
  }
}

TEST(CheckFileName, RefusesEmptyAndMalformedNames) {
  const auto errorOf = [](const std::string& name) {
    return test::ErrorOf([&] { CheckFileName(name); });
  };
  EXPECT_EQ(errorOf(""), 52);
  for (const char* name : {"*.lst", "file?.lst", "tab\there", "line\nend", "\x1f"}) {
    EXPECT_EQ(errorOf(name), 64) << name;
  }
  // POSIX names: case, several dots, long parts and high bytes are all fine.
  for (const char* name : {"Files.LST", "a.b.c.d", "a-very-long-name-part.listing", "dir/../x",
                           ".hidden", "caf\xe9.lst", "with space"}) {
    EXPECT_EQ(errorOf(name), 0) << name;
  }
}

}  // namespace
}  // namespace dirweave
