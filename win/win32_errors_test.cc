// Tests of the Win32 error table.

#include "win/win32_errors.h"

#include <gtest/gtest.h>

#include "errors/error_numbers.h"
#include "win/windows_api.h"

namespace dirweave {
namespace {

using namespace error_number;

struct Win32Case {
  DWORD error;
  FileRequest request;
  int number;
};

class Win32ErrorsTest : public testing::TestWithParam<Win32Case> {};

TEST_P(Win32ErrorsTest, GivesTheProgramsNumber) {
  const Win32Case& c = GetParam();
  EXPECT_EQ(ErrorNumberOfWin32(c.error, c.request), c.number) << "Win32 error " << c.error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Win32ErrorsTest,
    testing::Values(Win32Case{ERROR_FILE_NOT_FOUND, FileRequest::kOpenListing, kFileNotFound},
                    Win32Case{ERROR_PATH_NOT_FOUND, FileRequest::kOpenListing, kPathNotFound},
                    Win32Case{ERROR_PATH_NOT_FOUND, FileRequest::kOpenPage, kPathNotFound},
                    Win32Case{ERROR_INVALID_DRIVE, FileRequest::kOpenListing, kNoSuchDrive},
                    Win32Case{ERROR_ACCESS_DENIED, FileRequest::kOpenPage, kAccessRefused},
                    Win32Case{ERROR_SHARING_VIOLATION, FileRequest::kOpenPage, kLockConflict},
                    Win32Case{ERROR_LOCK_VIOLATION, FileRequest::kRead, kLockConflict},
                    Win32Case{ERROR_USER_MAPPED_FILE, FileRequest::kOpenPage, kLockConflict},
                    Win32Case{ERROR_WRITE_PROTECT, FileRequest::kWrite, kLockConflict},
                    Win32Case{ERROR_NOT_READY, FileRequest::kOpenListing, kDiskNotReady},
                    Win32Case{ERROR_UNRECOGNIZED_MEDIA, FileRequest::kRead, kMediaError},
                    Win32Case{ERROR_WRITE_FAULT, FileRequest::kWrite, kWriteFault},
                    Win32Case{ERROR_READ_FAULT, FileRequest::kRead, kDriveFault},
                    Win32Case{ERROR_CRC, FileRequest::kRead, kDriveFault},
                    Win32Case{ERROR_SECTOR_NOT_FOUND, FileRequest::kRead, kDriveFault},
                    Win32Case{ERROR_GEN_FAILURE, FileRequest::kOpenListing, kDriveFault},
                    Win32Case{ERROR_DISK_FULL, FileRequest::kWrite, kDiskFull},
                    Win32Case{ERROR_HANDLE_DISK_FULL, FileRequest::kWrite, kDiskFull},
                    Win32Case{ERROR_DISK_FULL, FileRequest::kOpenPage, kNoRoomForFile},
                    Win32Case{ERROR_TOO_MANY_OPEN_FILES, FileRequest::kOpenPage, kNoRoomForFile},
                    Win32Case{ERROR_INVALID_NAME, FileRequest::kOpenListing, kMalformedName},
                    Win32Case{ERROR_FILENAME_EXCED_RANGE, FileRequest::kOpenPage, kMalformedName},
                    Win32Case{ERROR_NOT_ENOUGH_MEMORY, FileRequest::kRead, kOutOfMemory},
                    // Errors the table does not name: the listing is not found, anything
                    // else is refused.
                    Win32Case{ERROR_INVALID_PARAMETER, FileRequest::kOpenListing, kFileNotFound},
                    Win32Case{ERROR_INVALID_PARAMETER, FileRequest::kOpenPage, kAccessRefused},
                    Win32Case{ERROR_INVALID_PARAMETER, FileRequest::kRead, kAccessRefused},
                    Win32Case{ERROR_INVALID_PARAMETER, FileRequest::kWrite, kAccessRefused}));

TEST(IsNothingThereErrorTest, KnowsTheErrorsOfANameThatNothingAnswersTo) {
  for (const long error : {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_BAD_UNIT,
                           ERROR_DEV_NOT_EXIST, ERROR_BAD_DEVICE}) {
    EXPECT_TRUE(IsNothingThereError(static_cast<DWORD>(error))) << error;
  }
  for (const long error : {ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION,
                           ERROR_NOT_READY, ERROR_INVALID_DRIVE, ERROR_INVALID_NAME}) {
    EXPECT_FALSE(IsNothingThereError(static_cast<DWORD>(error))) << error;
  }
}

}  // namespace
}  // namespace dirweave
