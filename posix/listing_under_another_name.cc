#include "posix/listing_under_another_name.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include "convert/listing_likeness.h"
#include "posix/owned_descriptor.h"
#include "posix/retry_interrupted.h"
#include "posix/same_file.h"

namespace dirweave {

namespace {

/// The start of the regular file `name` that `status` describes; nothing when it cannot be
/// opened or read, or is no longer that file.
std::optional<FileStart> StartOf(const std::string& name, const struct stat& status,
                                 const DescriptorStops& stops) {
  const int descriptor = RetryInterrupted(
      stops, [&] { return ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); });
  if (descriptor < 0) return std::nullopt;
  const OwnedDescriptor closer(descriptor);
  struct stat opened {};
  if (::fstat(descriptor, &opened) != 0 || !SameFile(opened, status)) return std::nullopt;
  off_t at = 0;
  return ReadFileStart(static_cast<std::uint64_t>(opened.st_size),
                       [&](char* buffer, std::size_t size) -> std::optional<std::size_t> {
                         const ssize_t count = RetryInterrupted(
                             stops, [&] { return ::pread(descriptor, buffer, size, at); });
                         if (count < 0) return std::nullopt;
                         at += count;
                         return static_cast<std::size_t>(count);
                       });
}

}  // namespace

bool PageIsTheListing(const std::string& page, const struct stat& pageStatus,
                      const std::string& listing, const struct stat& listingStatus,
                      const DescriptorStops& stops) {
  if (SameFile(pageStatus, listingStatus)) return true;
  if (!S_ISREG(pageStatus.st_mode) || !S_ISREG(listingStatus.st_mode) ||
      !MayBeTheListing(static_cast<std::uint64_t>(pageStatus.st_size),
                       static_cast<std::uint64_t>(listingStatus.st_size))) {
    return false;
  }
  const std::optional<FileStart> listingStart = StartOf(listing, listingStatus, stops);
  if (!listingStart) return false;
  const std::optional<FileStart> pageStart = StartOf(page, pageStatus, stops);
  return pageStart && LooksLikeTheListing(*pageStart, *listingStart);
}

}  // namespace dirweave
