// File identities from Win32 handles, and their comparison.

#include "win/file_identity.h"

#include <cstring>

namespace dirweave {

namespace {

/// The 128-bit id of `handle`'s file; nothing where the system or the file system gives none.
std::optional<FileIdentity> WideIdentityOf(HANDLE handle) {
  FILE_ID_INFO information{};
  if (GetFileInformationByHandleEx(handle, FileIdInfo, &information, sizeof information) == 0) {
    return {};
  }
  FileIdentity identity{.volume = information.VolumeSerialNumber, .wide = true};
  const unsigned char* id = information.FileId.Identifier;
  std::memcpy(&identity.low, id, sizeof identity.low);
  std::memcpy(&identity.high, id + sizeof identity.low, sizeof identity.high);
  return identity;
}

/// The 64-bit index of `handle`'s file; nothing when the system gives none.
std::optional<FileIdentity> NarrowIdentityOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileInformationByHandle(handle, &information) == 0) return {};
  return FileIdentity{
      .volume = information.dwVolumeSerialNumber,
      .low = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

}  // namespace

bool SameFile(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
  if (!a || !b || a->wide != b->wide) return false;
  if (a->low == 0 && a->high == 0) return false;
  return a->volume == b->volume && a->low == b->low && a->high == b->high;
}

std::optional<FileIdentity> IdentityOf(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return {};
  if (std::optional<FileIdentity> wide = WideIdentityOf(handle)) return wide;
  return NarrowIdentityOf(handle);
}

}  // namespace dirweave
