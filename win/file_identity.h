#pragma once

// Which file a handle is open on, and when two of them are one file.

#include <cstdint>
#include <optional>

#include "win/windows_api.h"

namespace dirweave {

/// Where a file lies: the serial number of its volume and its id on that volume, either the
/// 128-bit id in two halves or, where the file system gives none, the 64-bit file index.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t low = 0;   ///< the low half of the 128-bit id, or the 64-bit index
  std::uint64_t high = 0;  ///< the high half of the 128-bit id; 0 beside a 64-bit index
  bool wide = false;       ///< true for a 128-bit id, false for a 64-bit index
};

/// True when `a` and `b` are both known and name one file: ids of the same width, equal in both
/// halves, on the same volume, and not zero (a file system that reports 0 tells no files apart).
bool SameFile(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b);

/// Where the disk file open on `handle` lies: its 128-bit id (FileIdInfo) where the file system
/// gives one, else its 64-bit index; nothing for a device, a pipe or a console.
std::optional<FileIdentity> IdentityOf(HANDLE handle);

}  // namespace dirweave
