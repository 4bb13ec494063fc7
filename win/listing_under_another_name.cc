#include "win/listing_under_another_name.h"

#include <cstdint>
#include <optional>

#include "convert/listing_likeness.h"
#include "win/handle.h"
#include "win/wide_names.h"
#include "win/windows_api.h"

namespace dirweave {

namespace {

/// The size of the disk file open on `handle`; nothing for a device, a pipe or a failure.
std::optional<std::uint64_t> SizeOf(HANDLE handle) {
  LARGE_INTEGER size{};
  if (GetFileType(handle) != FILE_TYPE_DISK || GetFileSizeEx(handle, &size) == 0) return {};
  return static_cast<std::uint64_t>(size.QuadPart);
}

/// The start of the file open on `handle`, `size` bytes long; nothing when a read fails.
std::optional<FileStart> StartOf(HANDLE handle, std::uint64_t size) {
  return ReadFileStart(size, [handle](char* buffer, std::size_t wanted) {
    DWORD count = 0;
    if (ReadFile(handle, buffer, static_cast<DWORD>(wanted), &count, nullptr) == 0) {
      return std::optional<std::size_t>();
    }
    return std::optional<std::size_t>(count);
  });
}

/// Opens the existing file `name` for reading, shared for everything.
Handle OpenToLook(const std::string& name) {
  return Handle(CreateFileW(WideFileName(name).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

bool PageLooksLikeTheListing(const std::string& page, const std::string& listing) {
  const Handle pageFile = OpenToLook(page);
  const Handle listingFile = OpenToLook(listing);
  if (!pageFile.valid() || !listingFile.valid()) return false;
  const std::optional<std::uint64_t> pageSize = SizeOf(pageFile.get());
  const std::optional<std::uint64_t> listingSize = SizeOf(listingFile.get());
  if (!pageSize || !listingSize || !MayBeTheListing(*pageSize, *listingSize)) return false;
  const std::optional<FileStart> pageStart = StartOf(pageFile.get(), *pageSize);
  const std::optional<FileStart> listingStart = StartOf(listingFile.get(), *listingSize);
  return pageStart && listingStart && LooksLikeTheListing(*pageStart, *listingStart);
}

}  // namespace dirweave
