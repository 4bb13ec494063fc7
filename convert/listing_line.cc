#include "convert/listing_line.h"

#include <cstddef>

namespace dirweave {

namespace {

// Columns are 1-based: column 1 is the first byte of the line.
constexpr std::size_t kNameColumn = 1;
constexpr std::size_t kNameWidth = 12;
constexpr std::size_t kSizeColumn = 14;
constexpr std::size_t kSizeWidth = 8;
constexpr std::size_t kDateColumn = 24;
constexpr std::size_t kDateWidth = 8;
constexpr std::size_t kDescriptionColumn = 33;

/// The bytes from `column` on, at most `width` of them; empty when the text ends before.
std::string_view Columns(std::string_view text, std::size_t column,
                         std::size_t width = std::string_view::npos) {
  if (text.size() < column) return {};
  return text.substr(column - 1, width);
}

/// The name field: A-Z (and no other byte) lowered, then blanks trimmed at both ends. Trimming
/// first gives the same: lowering never makes or removes a blank.
void CutName(std::string_view field, std::string& name) {
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    name.clear();
    return;
  }
  name.assign(field.substr(first, field.find_last_not_of(' ') + 1 - first));
  // Without a branch per byte: an upper-case letter gets 32 added, any other byte 0.
  for (char& byte : name) {
    const auto code = static_cast<unsigned char>(byte);
    const unsigned isUpper = static_cast<unsigned>(code - 'A') < 26u ? 1u : 0u;
    byte = static_cast<char>(code + (isUpper << 5));
  }
}

}  // namespace

void ParseListingLine(std::string_view text, ListingLine& line) {
  CutName(Columns(text, kNameColumn, kNameWidth), line.name);
  line.size = Columns(text, kSizeColumn, kSizeWidth);
  line.date = Columns(text, kDateColumn, kDateWidth);
  line.description = Columns(text, kDescriptionColumn);
  line.isEntry = !line.name.empty();
}

ListingLine ParseListingLine(std::string_view text) {
  ListingLine line;
  ParseListingLine(text, line);
  return line;
}

}  // namespace dirweave
