#pragma once

#include <string>

namespace dirweave {

/// The error numbers of file failures, by kind.
namespace file_error {
inline constexpr int kOutOfMemory = 7;
inline constexpr int kWriteFault = 25;
inline constexpr int kBadFileName = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDriveFault = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kMalformedName = 64;
inline constexpr int kNoRoomForFile = 67;
inline constexpr int kLockConflict = 70;
inline constexpr int kAccessRefused = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace file_error

/// Refuses a name before the system sees it: RunError 52 when it is empty, 64 when it holds a
/// byte below 32, an asterisk or a question mark.
void CheckFileName(const std::string& name);

/// The error number for a refused open of the listing `name` with errno `error`. A missing
/// file is 53 unless a directory on its path is missing (76).
int ListingOpenError(int error, const std::string& name);

/// The error number for a refused creation or emptying of the page with errno `error`.
int PageOpenError(int error);

/// The error number for a failed read with errno `error`.
int ReadError(int error);

/// The error number for a failed write (or close of a written file) with errno `error`.
int WriteError(int error);

}  // namespace dirweave
