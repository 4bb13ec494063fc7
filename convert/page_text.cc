#include "convert/page_text.h"

#include <array>
#include <bit>
#include <cstring>

#include "chars/cp437.h"
#include "chars/utf8.h"
#include "convert/byte_scan.h"

namespace dirweave {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

/// Bytes that a link target cannot hold as they are: control bytes, the blank, the characters
/// a URL gives a meaning to or does not allow, & (written &amp;) and every byte from 128 on.
constexpr std::array<bool, 256> kLinkSpecial = [] {
  std::array<bool, 256> special{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    special[byte] = byte < 33 || byte >= 127;
  }
  for (const char byte : std::string_view("\"#%<>?\\^`{|}&")) {
    special[static_cast<unsigned char>(byte)] = true;
  }
  return special;
}();

/// Bytes of listing text that may not stand as they are (TAB, LF and CR are copied after all).
constexpr std::array<bool, 256> kTextSpecial = [] {
  std::array<bool, 256> special{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    special[byte] = byte < 32 || byte >= 127;
  }
  for (const char byte : std::string_view("&<>\""))
    special[static_cast<unsigned char>(byte)] = true;
  return special;
}();

const std::array<bool, 256>& SpecialTable(PageTextRule rule) {
  return rule == PageTextRule::kLinkTarget ? kLinkSpecial : kTextSpecial;
}

char* PutDecimal(char* out, std::uint32_t value) {
  char digits[10];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count != 0) *out++ = digits[--count];
  return out;
}

/// "&#N;" for the character.
char* PutReference(char* out, char32_t character) {
  *out++ = '&';
  *out++ = '#';
  out = PutDecimal(out, static_cast<std::uint32_t>(character));
  *out++ = ';';
  return out;
}

char* PutPercent(char* out, unsigned char byte) {
  *out++ = '%';
  *out++ = kHexDigits[byte >> 4];
  *out++ = kHexDigits[byte & 15];
  return out;
}

char* PutFixedText(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

/// The number of bytes of the well-formed UTF-8 character whose lead byte is `lead`.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

/// The character of the well-formed UTF-8 sequence of `length` bytes at `at`.
char32_t DecodeUtf8(const char* at, std::size_t length) {
  Utf8Reader reader;
  for (std::size_t index = 0; index < length; ++index) {
    reader.Feed(static_cast<std::uint8_t>(at[index]));
  }
  return reader.character();
}

char* PutLinkSpecial(char* out, const char*& at, TextCharset charset) {
  const auto byte = static_cast<unsigned char>(*at);
  if (byte == '&') {
    ++at;
    return PutFixedText(out, "&amp;");
  }
  if (byte < 128) {
    ++at;
    return PutPercent(out, byte);
  }
  if (charset == TextCharset::kUtf8) {
    // The bytes of a UTF-8 character are already its UTF-8 form.
    for (std::size_t left = Utf8Length(byte); left != 0; --left) {
      out = PutPercent(out, static_cast<unsigned char>(*at++));
    }
    return out;
  }
  ++at;
  std::string utf8;
  AppendUtf8(utf8, Cp437ToUnicode(byte));
  for (const char part : utf8) out = PutPercent(out, static_cast<unsigned char>(part));
  return out;
}

char* PutTextSpecial(char* out, const char*& at, PageTextRule rule, TextCharset charset) {
  const auto byte = static_cast<unsigned char>(*at);
  if (rule == PageTextRule::kListingText) {
    switch (byte) {
      case '&':
        ++at;
        return PutFixedText(out, "&amp;");
      case '<':
        ++at;
        return PutFixedText(out, "&lt;");
      case '>':
        ++at;
        return PutFixedText(out, "&gt;");
      case '"':
        ++at;
        return PutFixedText(out, "&quot;");
      default:
        break;
    }
  }
  if (byte >= 128 && charset == TextCharset::kUtf8) {
    const std::size_t length = Utf8Length(byte);
    const char32_t character = DecodeUtf8(at, length);
    at += length;
    return PutReference(out, character);
  }
  ++at;
  if (byte == 0 || byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 32 && byte < 127)) {
    *out++ = static_cast<char>(byte);
    return out;
  }
  return PutReference(out, Cp437ToUnicode(byte));
}

/// The page form of one byte of code page 437 listing text: at most seven bytes ("&#9552;"),
/// kept in eight so that one move of eight bytes writes it.
struct ByteForm {
  char bytes[7];
  std::uint8_t size;
};
static_assert(sizeof(ByteForm) == 8);

/// The forms of all 256 bytes as PutTextSpecial writes them (a byte it leaves alone stands for
/// itself), so that the rule keeps its one place; made when first asked for.
const std::array<ByteForm, 256>& ListingTextForms() {
  static const std::array<ByteForm, 256> forms = [] {
    std::array<ByteForm, 256> made{};
    for (std::size_t value = 0; value < made.size(); ++value) {
      const char byte = static_cast<char>(value);
      const char* at = &byte;
      char form[PageTextRoom(1, PageTextRule::kListingText)];
      const auto size = static_cast<std::size_t>(
          PutTextSpecial(form, at, PageTextRule::kListingText, TextCharset::kCp437) - form);
      std::memcpy(made[value].bytes, form, size);
      made[value].size = static_cast<std::uint8_t>(size);
    }
    return made;
  }();
  return forms;
}

/// PutPageText for code page 437 listing text: byte after byte, each byte's form moved from the
/// table, with no branch that depends on the byte. Writes up to one byte past the forms (inside
/// the room PageTextRoom gives).
char* PutCp437ListingText(char* out, std::string_view text) {
  const std::array<ByteForm, 256>& forms = ListingTextForms();
  for (const char byte : text) {
    const ByteForm& form = forms[static_cast<unsigned char>(byte)];
    std::memcpy(out, &form, sizeof form);
    out += form.size;
  }
  return out;
}

}  // namespace

const char* NextSpecial(const char* begin, const char* end, PageTextRule rule) {
  const char* at = begin;
#if defined(DIRWEAVE_SCAN_SSE2)
  if (rule != PageTextRule::kLinkTarget) {
    // Sixteen bytes at a time, two blocks a round: below 32 or from 128 on (signed below 32),
    // 127, and for listing text the four markup characters, found in pairs that differ in one
    // bit: " (0x22) and & (0x26) are 0x26 with bit 2 set, < (0x3C) and > (0x3E) 0x3E with bit 1.
    const bool markup = rule == PageTextRule::kListingText;
    const __m128i below = _mm_set1_epi8(32);
    const __m128i del = _mm_set1_epi8(127);
    const __m128i bit2 = _mm_set1_epi8(markup ? 0x04 : 0);
    const __m128i quoteOrAmp = _mm_set1_epi8(markup ? 0x26 : 127);
    const __m128i bit1 = _mm_set1_epi8(markup ? 0x02 : 0);
    const __m128i angle = _mm_set1_epi8(markup ? 0x3E : 127);
    const auto found = [&](const char* block) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
      return _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(bytes, below), _mm_cmpeq_epi8(bytes, del)),
                          _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(bytes, bit2), quoteOrAmp),
                                       _mm_cmpeq_epi8(_mm_or_si128(bytes, bit1), angle)));
    };
    for (; end - at >= 32; at += 32) {
      const __m128i first = found(at);
      const __m128i second = found(at + 16);
      const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(first)) |
                        (static_cast<std::uint32_t>(_mm_movemask_epi8(second)) << 16);
      if (mask != 0) return at + std::countr_zero(mask);
    }
    if (end - at >= 16) {
      const auto mask = static_cast<unsigned>(_mm_movemask_epi8(found(at)));
      if (mask != 0) return at + std::countr_zero(mask);
      at += 16;
    }
    if (at != begin && at != end) {
      // The rest as the last sixteen bytes, whose front was found clean already.
      const char* const block = end - 16;
      const auto mask = static_cast<unsigned>(_mm_movemask_epi8(found(block)));
      return mask != 0 ? block + std::countr_zero(mask) : end;
    }
  }
#endif
  const std::array<bool, 256>& special = SpecialTable(rule);
  const bool markupPasses = rule == PageTextRule::kAnswer;
  for (; at != end; ++at) {
    const auto byte = static_cast<unsigned char>(*at);
    if (!special[byte]) continue;
    if (markupPasses && (byte == '&' || byte == '<' || byte == '>' || byte == '"')) continue;
    return at;
  }
  return end;
}

bool HoldsSpecialText(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
#if defined(DIRWEAVE_SCAN_SSE2)
  if (text.size() >= 16) {
    // One mark for the whole text: below 32, 127 and from 128 on are the bytes that, one added,
    // are below 33 as signed bytes; the markup characters are found in pairs as in NextSpecial.
    const __m128i one = _mm_set1_epi8(1);
    const __m128i belowBlank = _mm_set1_epi8(33);
    const __m128i bit2 = _mm_set1_epi8(0x04);
    const __m128i quoteOrAmp = _mm_set1_epi8(0x26);
    const __m128i bit1 = _mm_set1_epi8(0x02);
    const __m128i angle = _mm_set1_epi8(0x3E);
    const auto special = [&](const char* block) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
      return _mm_or_si128(_mm_cmplt_epi8(_mm_add_epi8(bytes, one), belowBlank),
                          _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(bytes, bit2), quoteOrAmp),
                                       _mm_cmpeq_epi8(_mm_or_si128(bytes, bit1), angle)));
    };
    __m128i any = special(end - 16);
    for (; end - at > 16; at += 16) any = _mm_or_si128(any, special(at));
    return _mm_movemask_epi8(any) != 0;
  }
#endif
  return NextSpecial(at, end, PageTextRule::kListingText) != end;
}

char* PutSpecial(char* out, const char*& at, PageTextRule rule, TextCharset charset) {
  if (rule == PageTextRule::kLinkTarget) return PutLinkSpecial(out, at, charset);
  return PutTextSpecial(out, at, rule, charset);
}

char* PutPageText(char* out, std::string_view text, PageTextRule rule, TextCharset charset) {
  if (rule == PageTextRule::kListingText && charset == TextCharset::kCp437) {
    return PutCp437ListingText(out, text);
  }
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end) {
    const char* const stop = NextSpecial(at, end, rule);
    out = PutPlain(out, {at, static_cast<std::size_t>(stop - at)});
    at = stop;
    if (at != end) out = PutSpecial(out, at, rule, charset);
  }
  return out;
}

std::string PageText(std::string_view text, PageTextRule rule, TextCharset charset) {
  std::string out(PageTextRoom(text.size(), rule), '\0');
  out.resize(static_cast<std::size_t>(PutPageText(out.data(), text, rule, charset) - out.data()));
  return out;
}

}  // namespace dirweave
