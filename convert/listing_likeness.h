// The rule by which a page that holds the same bytes as the listing is taken for the listing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace dirweave {

/// How many bytes from its start a file shows for the comparison: one block of the listing.
constexpr std::size_t kComparedStart = 512;

/// A file's size and the bytes it starts with, up to kComparedStart of them.
struct FileStart {
  std::uint64_t size = 0;
  std::string bytes;
};

/// True when a page of `pageSize` bytes may be the listing of `listingSize` bytes, so that
/// their starts are worth reading: both of one size, and not empty.
bool MayBeTheListing(std::uint64_t pageSize, std::uint64_t listingSize);

/// Reads the start of a file of `size` bytes by `read`, which fills up to the given count of
/// bytes at the buffer and returns how many it read, 0 at the end of the file, nothing when
/// the read fails. Returns nothing when a read fails.
std::optional<FileStart> ReadFileStart(
    std::uint64_t size, const std::function<std::optional<std::size_t>(char*, std::size_t)>& read);

/// True when the existing page must be taken for the listing itself, reached under another
/// name that the system does not tell apart from a file of its own (another mount of it, a
/// mirror): both of one size that is not 0, and the same bytes at their start (all of a file
/// smaller than kComparedStart). An empty listing has nothing to lose and is no such page.
bool LooksLikeTheListing(const FileStart& page, const FileStart& listing);

}  // namespace dirweave
