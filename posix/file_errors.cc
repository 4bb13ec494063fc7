#include "posix/file_errors.h"

#include <sys/stat.h>

#include <cerrno>

#include "errors/error_numbers.h"
#include "errors/run_error.h"

namespace dirweave {

using namespace error_number;

namespace {

constexpr unsigned char kFirstPrintable = 32;

/// The directory that holds `name`: the part before its last slash, or "." for a bare name.
std::string ParentDirectory(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

/// The kinds that every open shares; 0 when `error` is none of them.
int CommonOpenError(int error) {
  switch (error) {
    case ENAMETOOLONG:
      return kMalformedName;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:
      return kAccessRefused;
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
      return kLockConflict;
    case ENOMEM:
      return kOutOfMemory;
    case EIO:
      return kDriveFault;
    default:
      return 0;
  }
}

}  // namespace

void CheckFileName(const std::string& name) {
  if (name.empty()) throw RunError(kBadFileNameOrNumber);
  for (const char byte : name) {
    if (static_cast<unsigned char>(byte) < kFirstPrintable || byte == '*' || byte == '?') {
      throw RunError(kMalformedName);
    }
  }
}

int ListingOpenError(int error, const std::string& name) {
  if (error == ENOENT) return IsDirectory(ParentDirectory(name)) ? kFileNotFound : kPathNotFound;
  const int common = CommonOpenError(error);
  return common != 0 ? common : kFileNotFound;
}

int PageOpenError(int error) {
  switch (error) {
    case ENOENT:  // with O_CREAT only a missing directory on the path gives this
      return kPathNotFound;
    case EROFS:
      return kLockConflict;
    case EMFILE:
    case ENFILE:
    case ENOSPC:
    case EDQUOT:
      return kNoRoomForFile;
    default: {
      const int common = CommonOpenError(error);
      return common != 0 ? common : kAccessRefused;
    }
  }
}

int ReadError(int error) {
  switch (error) {
    case EIO:
      return kDriveFault;
    case EAGAIN:
      return kLockConflict;
    default:
      return kAccessRefused;
  }
}

int WriteError(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EIO:
      return kWriteFault;
    case EROFS:
    case EAGAIN:
      return kLockConflict;
    default:
      return kAccessRefused;
  }
}

}  // namespace dirweave
