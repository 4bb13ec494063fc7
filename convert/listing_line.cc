#include "convert/listing_line.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "chars/utf8.h"
#include "convert/page_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
/// `textSize` is the size of the line's text, which begins with the field.
void CutName(std::string_view field, [[maybe_unused]] std::size_t textSize, std::string& name) {
#if defined(__SSE2__)
  // The field, at most twelve bytes, lowered and trimmed in one register: read with the bytes
  // after it where the text goes on for them, else copied with blanks after it.
  static_assert(kNameWidth <= 16);
  char padded[16];
  __m128i bytes;
  constexpr unsigned kInField = (1u << kNameWidth) - 1;
  if (textSize >= 16) {
    bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field.data()));
  } else {
    std::memset(padded, ' ', sizeof padded);
    if (!field.empty()) std::memcpy(padded, field.data(), field.size());
    bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(padded));
  }
  const auto blanks =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
  const unsigned text = ~blanks & kInField;
  if (text == 0) {
    name.clear();
    return;
  }
  // A-Z: shifted so that 'A' is the lowest signed byte, they are the 26 lowest.
  const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>('A' + 128)));
  const __m128i upper = _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + 26)));
  const __m128i lowered = _mm_add_epi8(bytes, _mm_and_si128(upper, _mm_set1_epi8(32)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(padded), lowered);
  const auto first = static_cast<std::size_t>(std::countr_zero(text));
  const auto last = static_cast<std::size_t>(31 - std::countl_zero(text));
  name.assign(padded + first, last + 1 - first);
#else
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
#endif
}

}  // namespace

void ParseListingLine(std::string_view text, ListingLine& line) {
  CutName(Columns(text, kNameColumn, kNameWidth), text.size(), line.name);
  line.size = Columns(text, kSizeColumn, kSizeWidth);
  line.date = Columns(text, kDateColumn, kDateWidth);
  line.description = Columns(text, kDescriptionColumn);
  line.isEntry = !line.name.empty();
  line.characters = CharactersOf(text);
}

LineCharacters CharactersOf(std::string_view text) {
  const char* const end = text.data() + text.size();
  const char* const special = NextSpecial(text.data(), end, PageTextRule::kListingText);
  if (special == end) return LineCharacters::kPlain;
  // Bytes before the first special one are printable ASCII: UTF-8 can only begin there.
  const std::string_view rest(special, static_cast<std::size_t>(end - special));
  const bool beyondAscii = std::any_of(
      rest.begin(), rest.end(), [](char byte) { return static_cast<unsigned char>(byte) >= 128; });
  return beyondAscii && IsWellFormedUtf8(rest) ? LineCharacters::kUtf8 : LineCharacters::kCp437;
}

ListingLine ParseListingLine(std::string_view text) {
  ListingLine line;
  ParseListingLine(text, line);
  return line;
}

}  // namespace dirweave
