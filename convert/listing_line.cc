// Cutting a listing line into its columns, and telling what its bytes hold.
#include "convert/listing_line.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "chars/utf8.h"
#include "convert/byte_scan.h"
#include "convert/page_bytes.h"
#include "convert/page_text.h"

namespace dirweave {

namespace {

// Columns are 1-based: column 1 is the first byte of the line.
constexpr std::size_t kNameWidth = 12;
constexpr std::size_t kSizeColumn = 14;
constexpr std::size_t kSizeWidth = 8;
constexpr std::size_t kDateColumn = 24;
constexpr std::size_t kDateWidth = 8;
constexpr std::size_t kDescriptionColumn = 33;
static_assert(kNameWidth == ListingName::kLongest);

/// The bytes from `column` on, at most `width` of them; empty when the text ends before.
std::string_view Columns(std::string_view text, std::size_t column, std::size_t width) {
  // A field past the end is the empty text at the end, so that it still points into the line.
  return text.substr(std::min(column - 1, text.size()), width);
}

/// Takes the name from the lowered field `lowered` (readable for ListingName::kHeld bytes from
/// any of its kNameWidth bytes), trimmed of the bytes `blanks` marks (bit i for byte i).
/// Returns false when a byte that `linkBytes` marks lies in the name.
bool TakeTrimmed(const char* lowered, unsigned blanks, unsigned linkBytes, ListingName& name) {
  constexpr unsigned kInField = (1u << kNameWidth) - 1;
  const unsigned text = ~blanks & kInField;
  // Without a branch for a field of blanks only (a continuation line): its name is empty, and
  // its first byte counts as the one past the field, so that no byte is in the name.
  const auto first = static_cast<unsigned>(std::countr_zero(text | (1u << kNameWidth)));
  const auto last = static_cast<unsigned>(31 - std::countl_zero(text | 1u));
  const unsigned anyText = 0u - (text != 0 ? 1u : 0u);  // all ones or 0, without a branch
  name.AssignWhole(lowered + first, (last + 1 - first) & anyText);
  const unsigned inName = ((2u << last) - 1) & ~((1u << first) - 1);
  return (linkBytes & inName) == 0;
}

/// Cuts the name from the start of the line `text`: A-Z (and no other byte) lowered, then
/// blanks trimmed at both ends; trimming first gives the same, as lowering never makes or
/// removes a blank. Returns false when the name holds a blank or another link mark.
bool CutName(std::string_view text, ListingName& name) {
  static_assert(kNameWidth <= 16);
  char padded[16];  // the field of a shorter line, filled up with blanks
  const char* field = text.data();
  if (text.size() < 16) {
    std::memset(padded, ' ', sizeof padded);
    if (!text.empty()) std::memcpy(padded, text.data(), std::min(text.size(), kNameWidth));
    field = padded;
  }
  // Sixteen for the field, and room to read ListingName::kHeld from any byte of it.
  char lowered[16 + ListingName::kHeld];
  std::memset(lowered + 16, 0, ListingName::kHeld);
  const NameBytes found = LowerAndMark16(field, lowered);
  return TakeTrimmed(lowered, found.blanks, found.linkMarks, name);
}

/// The eight bytes at `at` as one word.
std::uint64_t WordAt(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

/// True when `text` holds a byte from 128 on: the top bits of its bytes, eight at a time, the
/// last eight of the text as one word that may reach back over the words before it.
bool HoldsHighByte(std::string_view text) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  if (size < 8) {
    return std::any_of(data, data + size, [](char byte) { return (byte & 0x80) != 0; });
  }
  std::uint64_t any = WordAt(data + size - 8);
  for (std::size_t at = 0; size - at > 8; at += 8) any |= WordAt(data + at);
  return (any & 0x8080808080808080ULL) != 0;
}

}  // namespace

void ParseListingLine(std::string_view text, ListingLine& line) {
  const char* const special =
      NextSpecial(text.data(), text.data() + text.size(), PageTextRule::kListingText);
  ParseListingLine(text, static_cast<std::size_t>(special - text.data()), line);
}

void ParseListingLine(SlackText text, std::size_t plainBytes, ListingLine& line) {
  const std::string_view bytes = text.View();
  const bool nameLinksAsItIs = CutName(bytes, line.name);
  line.size = Columns(bytes, kSizeColumn, kSizeWidth);
  line.date = Columns(bytes, kDateColumn, kDateWidth);
  line.description = text.From(kDescriptionColumn - 1);
  line.isEntry = !line.name.empty();
  // A field is plain when it ends within the plain bytes, or the line does; trimming the name
  // only drops blanks.
  const std::size_t plainEnd = plainBytes >= bytes.size() ? SIZE_MAX : plainBytes;
  const auto plainUpTo = [plainEnd](std::size_t lastColumn) { return lastColumn <= plainEnd; };
  line.plain.name = plainUpTo(kNameWidth);
  line.plain.link = line.plain.name && nameLinksAsItIs;
  line.plain.size = plainUpTo(kSizeColumn + kSizeWidth - 1);
  line.plain.date = plainUpTo(kDateColumn + kDateWidth - 1);
  line.plain.description = plainEnd == SIZE_MAX;
  // A plain line's fields all reach the page as they are, the name in the link included.
  line.characters =
      line.plain.description ? LineCharacters::kPlain : CharactersOf(bytes, plainBytes);
  if (line.characters == LineCharacters::kPlain && !line.plain.link) {
    line.characters = LineCharacters::kCp437;
  }
}

LineCharacters CharactersOf(std::string_view text) {
  const char* const special =
      NextSpecial(text.data(), text.data() + text.size(), PageTextRule::kListingText);
  return CharactersOf(text, static_cast<std::size_t>(special - text.data()));
}

LineCharacters CharactersOf(std::string_view text, std::size_t plainBytes) {
  if (plainBytes >= text.size()) return LineCharacters::kPlain;
  // Bytes before the first special one are printable ASCII: UTF-8 can only begin there.
  const std::string_view rest = text.substr(plainBytes);
  return HoldsHighByte(rest) && IsWellFormedUtf8(rest) ? LineCharacters::kUtf8
                                                       : LineCharacters::kCp437;
}

ListingLine ParseListingLine(std::string_view text) {
  ListingLine line;
  ParseListingLine(text, line);
  return line;
}

}  // namespace dirweave
