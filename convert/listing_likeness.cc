#include "convert/listing_likeness.h"

#include <algorithm>

namespace dirweave {

bool MayBeTheListing(std::uint64_t pageSize, std::uint64_t listingSize) {
  return listingSize != 0 && pageSize == listingSize;
}

std::optional<FileStart> ReadFileStart(
    std::uint64_t size, const std::function<std::optional<std::size_t>(char*, std::size_t)>& read) {
  FileStart start{size, std::string(std::min<std::uint64_t>(size, kComparedStart), '\0')};
  std::size_t filled = 0;
  while (filled < start.bytes.size()) {
    const std::optional<std::size_t> count =
        read(start.bytes.data() + filled, start.bytes.size() - filled);
    if (!count) return std::nullopt;
    if (*count == 0) break;
    filled += *count;
  }
  start.bytes.resize(filled);
  return start;
}

bool LooksLikeTheListing(const FileStart& page, const FileStart& listing) {
  return MayBeTheListing(page.size, listing.size) && page.bytes == listing.bytes;
}

}  // namespace dirweave
