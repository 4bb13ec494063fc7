// The table of Win32 errors and their error numbers.

#include "win/win32_errors.h"

#include "errors/error_numbers.h"
#include "win/windows_api.h"

namespace dirweave {

using namespace error_number;

namespace {

struct Mapping {
  DWORD error;
  int number;
};

constexpr Mapping kTable[] = {
    {ERROR_FILE_NOT_FOUND, kFileNotFound},
    {ERROR_PATH_NOT_FOUND, kPathNotFound},
    {ERROR_BAD_NETPATH, kPathNotFound},
    {ERROR_DIRECTORY, kPathNotFound},
    {ERROR_INVALID_DRIVE, kNoSuchDrive},
    {ERROR_ACCESS_DENIED, kAccessRefused},
    {ERROR_SHARING_VIOLATION, kLockConflict},
    {ERROR_LOCK_VIOLATION, kLockConflict},
    {ERROR_USER_MAPPED_FILE, kLockConflict},
    {ERROR_WRITE_PROTECT, kLockConflict},
    {ERROR_NOT_READY, kDiskNotReady},
    {ERROR_UNRECOGNIZED_MEDIA, kMediaError},
    {ERROR_NOT_DOS_DISK, kMediaError},
    {ERROR_WRITE_FAULT, kWriteFault},
    {ERROR_READ_FAULT, kDriveFault},
    {ERROR_CRC, kDriveFault},
    {ERROR_SEEK, kDriveFault},
    {ERROR_SECTOR_NOT_FOUND, kDriveFault},
    {ERROR_GEN_FAILURE, kDriveFault},
    {ERROR_IO_DEVICE, kDriveFault},
    {ERROR_DISK_FULL, kDiskFull},
    {ERROR_HANDLE_DISK_FULL, kDiskFull},
    {ERROR_TOO_MANY_OPEN_FILES, kNoRoomForFile},
    {ERROR_INVALID_NAME, kMalformedName},
    {ERROR_BAD_PATHNAME, kMalformedName},
    {ERROR_FILENAME_EXCED_RANGE, kMalformedName},
    {ERROR_NOT_ENOUGH_MEMORY, kOutOfMemory},
    {ERROR_OUTOFMEMORY, kOutOfMemory},
};

}  // namespace

int ErrorNumberOfWin32(std::uint32_t error, FileRequest request) {
  const bool fullAtOpen = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
  if (fullAtOpen && request == FileRequest::kOpenPage) return kNoRoomForFile;
  for (const Mapping& mapping : kTable) {
    if (mapping.error == error) return mapping.number;
  }
  return request == FileRequest::kOpenListing ? kFileNotFound : kAccessRefused;
}

bool IsNothingThereError(std::uint32_t error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_BAD_UNIT || error == ERROR_DEV_NOT_EXIST || error == ERROR_BAD_DEVICE;
}

}  // namespace dirweave
