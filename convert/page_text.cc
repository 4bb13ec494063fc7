// Writing texts in the forms the page gives them.
#include "convert/page_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "chars/cp437.h"
#include "chars/utf8.h"
#include "convert/page_bytes.h"

namespace dirweave {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

/// The bytes that `rule` changes, as bits of PageByte.
std::uint8_t ChangedBy(PageTextRule rule) {
  switch (rule) {
    case PageTextRule::kAnswer:
      return kChangedInAnswer;
    case PageTextRule::kListingText:
      return kChangedInText;
    case PageTextRule::kLinkTarget:
      break;
  }
  return kChangedInLink;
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

/// The entity of a markup character of listing text, or the empty text for any other byte.
std::string_view MarkupEntity(unsigned char byte) {
  switch (byte) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    default:
      return {};
  }
}

char* PutTextSpecial(char* out, const char*& at, PageTextRule rule, TextCharset charset) {
  const auto byte = static_cast<unsigned char>(*at);
  const std::string_view entity = MarkupEntity(byte);
  if (rule == PageTextRule::kListingText && !entity.empty()) {
    ++at;
    return PutFixedText(out, entity);
  }
  if (byte >= 128 && charset == TextCharset::kUtf8) {
    const std::size_t length = Utf8Length(byte);
    const char32_t character = DecodeUtf8(at, length);
    at += length;
    return PutReference(out, character);
  }
  ++at;
  if (!IsPageByte(static_cast<char>(byte), kChangedInAnswer) || byte == '\t' || byte == '\n' ||
      byte == '\r' || byte == 0) {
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
  const std::uint8_t ways = ChangedBy(rule);
  return std::find_if(begin, end, [ways](char byte) { return IsPageByte(byte, ways); });
}

bool HoldsSpecialText(std::string_view text) {
  const char* const end = text.data() + text.size();
  return NextSpecial(text.data(), end, PageTextRule::kListingText) != end;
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
