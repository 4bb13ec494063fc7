#include "convert/listing_line.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "chars/utf8.h"
#include "convert/byte_scan.h"
#include "convert/page_text.h"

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
  // A field past the end is the empty text at the end, so that the description always ends
  // where the line does.
  return text.substr(std::min(column - 1, text.size()), width);
}

/// The printable ASCII characters that a link target percent-encodes.
constexpr std::string_view kLinkMarks = " #%?\\^`{|}";

#if defined(DIRWEAVE_SCAN_SSE2)
/// Bit i set when byte i of `bytes` is one of kLinkMarks other than the blank: # % ? ` each
/// alone, \\ and ^ (0x5C, 0x5E) as one with bit 1 set, { | } (0x7B-0x7D) as a range.
unsigned LinkMarksBesideBlank(__m128i bytes) {
  const auto equal = [&](int value) {
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(value)));
  };
  const __m128i backslashOrCaret =
      _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x02)), _mm_set1_epi8(0x5E));
  // Shifted so that '{' is the lowest signed byte, { | } are the three lowest.
  const __m128i braces =
      _mm_cmplt_epi8(_mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x7B + 128))),
                     _mm_set1_epi8(static_cast<char>(-128 + 3)));
  const __m128i marks = _mm_or_si128(
      _mm_or_si128(_mm_or_si128(equal('#'), equal('%')), _mm_or_si128(equal('?'), equal('`'))),
      _mm_or_si128(backslashOrCaret, braces));
  return static_cast<unsigned>(_mm_movemask_epi8(marks));
}
#endif

/// True when `text` holds a byte from 128 on at `from` or after; the bytes before `from` are
/// ASCII. Where the processor has SSE2 and the text has sixteen bytes: sixteen bytes at a time
/// by their top bits, the last sixteen of the text as one block, which may reach back before
/// `from`, so that no byte is looked at alone.
bool HoldsHighByte(std::string_view text, std::size_t from) {
  const char* at = text.data() + from;
  const char* const end = text.data() + text.size();
#if defined(DIRWEAVE_SCAN_SSE2)
  if (text.size() >= 16) {
    __m128i any = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
    for (; end - at > 16; at += 16) {
      any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
    }
    return _mm_movemask_epi8(any) != 0;
  }
#endif
  return std::any_of(at, end, [](char byte) { return static_cast<unsigned char>(byte) >= 128; });
}

/// The name field: A-Z (and no other byte) lowered, then blanks trimmed at both ends. Trimming
/// first gives the same: lowering never makes or removes a blank.
/// `textSize` is the size of the line's text, which begins with the field. Returns false when
/// the name holds a character of kLinkMarks; looks for them only when `checkLink` is set, and
/// returns true otherwise.
bool CutName(std::string_view field, [[maybe_unused]] std::size_t textSize, bool checkLink,
             ListingName& name) {
#if defined(DIRWEAVE_SCAN_SSE2)
  // The field, at most twelve bytes, lowered and trimmed in one register: read with the bytes
  // after it where the text goes on for them, else copied with blanks after it.
  static_assert(kNameWidth <= 16);
  char padded[32] = {};  // sixteen for the field, and room to read sixteen from its last byte
  __m128i bytes;
  constexpr unsigned kInField = (1u << kNameWidth) - 1;
  if (textSize >= 16) {
    bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field.data()));
  } else {
    std::memset(padded, ' ', 16);
    if (!field.empty()) std::memcpy(padded, field.data(), field.size());
    bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(padded));
  }
  const auto blanks =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
  const unsigned text = ~blanks & kInField;
  // A-Z: shifted so that 'A' is the lowest signed byte, they are the 26 lowest.
  const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>('A' + 128)));
  const __m128i upper = _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + 26)));
  const __m128i lowered = _mm_add_epi8(bytes, _mm_and_si128(upper, _mm_set1_epi8(32)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(padded), lowered);
  // Without a branch for a field of blanks only (a continuation line): its name is empty, and
  // its first byte counts as the one past the field, so that no byte is in the name.
  const auto first = static_cast<std::size_t>(std::countr_zero(text | (1u << kNameWidth)));
  const auto last = static_cast<std::size_t>(31 - std::countl_zero(text | 1u));
  // The trimmed name taken from its first byte on in one read of sixteen bytes.
  name.AssignWhole(padded + first, text == 0 ? 0 : last + 1 - first);
  if (!checkLink) return true;
  const unsigned inName = ((2u << last) - 1) & ~((1u << first) - 1);
  return ((blanks | LinkMarksBesideBlank(bytes)) & inName) == 0;
#else
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    name.clear();
    return true;
  }
  const std::string_view trimmed = field.substr(first, field.find_last_not_of(' ') + 1 - first);
  char lowered[16] = {};
  // Without a branch per byte: an upper-case letter gets 32 added, any other byte 0.
  for (std::size_t at = 0; at < trimmed.size(); ++at) {
    const auto code = static_cast<unsigned char>(trimmed[at]);
    const unsigned isUpper = static_cast<unsigned>(code - 'A') < 26u ? 1u : 0u;
    lowered[at] = static_cast<char>(code + (isUpper << 5));
  }
  name.AssignWhole(lowered, trimmed.size());
  return !checkLink || name.View().find_first_of(kLinkMarks) == std::string_view::npos;
#endif
}

}  // namespace

void ParseListingLine(std::string_view text, ListingLine& line) {
  const char* const end = text.data() + text.size();
  const char* const special = NextSpecial(text.data(), end, PageTextRule::kListingText);
  ParseListingLine(text, static_cast<std::size_t>(special - text.data()), line);
}

void ParseListingLine(std::string_view text, std::size_t plainBytes, ListingLine& line,
                      std::size_t readableAfter) {
  const std::size_t size = text.size();
  line.readableAfter = readableAfter;
  if (plainBytes >= size && size >= kDescriptionColumn - 1) {
    // The usual line: plain, and long enough for every field to be there whole.
    const bool nameLinksAsItIs = CutName(text.substr(0, kNameWidth), size, true, line.name);
    const char* const data = text.data();
    line.size = {data + kSizeColumn - 1, kSizeWidth};
    line.date = {data + kDateColumn - 1, kDateWidth};
    line.description = {data + kDescriptionColumn - 1, size - (kDescriptionColumn - 1)};
    line.plain = {
        .name = true, .link = nameLinksAsItIs, .size = true, .date = true, .description = true};
    line.isEntry = !line.name.empty();
    line.characters = nameLinksAsItIs ? LineCharacters::kPlain : LineCharacters::kCp437;
    return;
  }
  // A field is plain when it ends within the plain bytes; trimming the name only drops blanks.
  line.plain.name = std::min(size, kNameWidth) <= plainBytes;
  const bool nameLinksAsItIs =
      CutName(Columns(text, kNameColumn, kNameWidth), size, line.plain.name, line.name);
  line.plain.link = line.plain.name && nameLinksAsItIs;
  line.size = Columns(text, kSizeColumn, kSizeWidth);
  line.date = Columns(text, kDateColumn, kDateWidth);
  line.description = Columns(text, kDescriptionColumn);
  line.plain.size = std::min(size, kSizeColumn + kSizeWidth - 1) <= plainBytes;
  line.plain.date = std::min(size, kDateColumn + kDateWidth - 1) <= plainBytes;
  line.plain.description = size <= plainBytes;
  line.isEntry = !line.name.empty();
  // A plain line's fields all reach the page as they are, the name in the link included.
  line.characters = CharactersOf(text, plainBytes);
  if (line.characters == LineCharacters::kPlain && !line.plain.link) {
    line.characters = LineCharacters::kCp437;
  }
}

LineCharacters CharactersOf(std::string_view text) {
  if (!HoldsSpecialText(text)) return LineCharacters::kPlain;
  const char* const end = text.data() + text.size();
  const char* const special = NextSpecial(text.data(), end, PageTextRule::kListingText);
  return CharactersOf(text, static_cast<std::size_t>(special - text.data()));
}

LineCharacters CharactersOf(std::string_view text, std::size_t plainBytes) {
  if (plainBytes >= text.size()) return LineCharacters::kPlain;
  // Bytes before the first special one are printable ASCII: UTF-8 can only begin there.
  return HoldsHighByte(text, plainBytes) && IsWellFormedUtf8(text.substr(plainBytes))
             ? LineCharacters::kUtf8
             : LineCharacters::kCp437;
}

ListingLine ParseListingLine(std::string_view text) {
  ListingLine line;
  ParseListingLine(text, line);
  return line;
}

}  // namespace dirweave
