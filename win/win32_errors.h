#pragma once

// The one table from Win32 error codes to the program's error numbers.

#include <cstdint>

namespace dirweave {

/// The file request a Win32 error ended.
enum class FileRequest {
  kOpenListing,  ///< opening the listing for reading
  kOpenPage,     ///< creating or emptying the page
  kRead,         ///< reading the listing
  kWrite,        ///< writing the page, storing it or closing it
};

/// The program's error number for the Win32 error `error` of `request`: not found 53, path not
/// found 76, invalid drive 68, access denied 75, sharing or lock violation, a section that
/// another program maps and write protection 70, not ready 71, unrecognised medium 72, write fault
/// 25, other drive faults 57, disk full 61 (67 when it refuses the page's open: no room for its
/// entry), too many open files 67, invalid or too long name 64, no memory 7. Any other error is 53
/// for the listing's open and 75 otherwise.
int ErrorNumberOfWin32(std::uint32_t error, FileRequest request);

/// True for the Win32 errors that say nothing answers to a name: no such file or path, an
/// unknown unit, no such device.
bool IsNothingThereError(std::uint32_t error);

}  // namespace dirweave
