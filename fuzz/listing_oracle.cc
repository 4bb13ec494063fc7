// A second, plain reading of a listing, to check the reader and the writer against.
#include "fuzz/listing_oracle.h"

#include <algorithm>
#include <cstdint>

#include "chars/cp437.h"
#include "chars/utf8.h"

namespace dirweave::fuzz {

namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kNul = 0;
constexpr char kEndOfData = 26;

// Columns count from 1, as in the listing's layout. A text that ends before the column gives an
// empty slice, so `substr` never gets a start beyond the end: 13 bytes give nothing for column 14,
// 16 bytes give three.
std::string_view Slice(std::string_view text, std::size_t column, std::size_t width) {
  if (text.size() < column) return {};
  return text.substr(column - 1, width);
}

}  // namespace

std::vector<std::string> ExpectedLines(std::string_view bytes) {
  // Without byte 26, `find` gives npos and `substr` keeps all the bytes.
  bytes = bytes.substr(0, bytes.find(kEndOfData));
  std::vector<std::string> lines;
  std::size_t position = 0;
  while (position < bytes.size()) {
    std::string line;
    // Starts false for each line, so an LF taken along by the previous CR does not shield a CR
    // after it: CR LF CR gives two empty lines. "A", LF, CR, "B", CR, LF, "C" gives two lines, the
    // first holding "A", LF, CR, "B".
    bool afterLf = false;
    while (position < bytes.size()) {
      const char byte = bytes[position++];
      if (byte == kCr && !afterLf) {
        if (position < bytes.size() && bytes[position] == kLf) ++position;
        break;
      }
      if (byte != kNul) line += byte;
      // Set for a dropped NUL too, so in LF NUL CR the CR does end the line.
      afterLf = byte == kLf;
    }
    // Text after the last CR still becomes a line, while data ending in a CR adds no empty one
    // after it.
    lines.push_back(std::move(line));
  }
  return lines;
}

ListingLine ExpectedColumns(std::string_view text) {
  ListingLine line;
  std::string name;
  for (char byte : Slice(text, 1, 12)) {
    // Lowers A to Z only; bytes from 128 on stay as they are, which keeps UTF-8 sequences whole.
    name += (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte + ('a' - 'A')) : byte;
  }
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) {
    name.clear();
  } else {
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  }
  line.name.Assign(name);
  line.size = Slice(text, 14, 8);
  line.date = Slice(text, 24, 8);
  line.description = Slice(text, 33, std::string_view::npos);
  // Taken from the trimmed name: a line blank in columns 1 to 12 is continuation text.
  line.isEntry = !line.name.empty();
  // Plain means that neither escaping nor link encoding would change anything. Blanks may stand
  // anywhere in the line except inside the trimmed name, where a link needs them encoded.
  const bool plain = std::all_of(text.begin(), text.end(),
                                 [](char byte) {
                                   return byte >= 32 && byte < 127 && byte != '&' && byte != '<' &&
                                          byte != '>' && byte != '"';
                                 }) &&
                     name.find_first_of(" #%?\\^`{|}") == std::string::npos;
  const bool beyondAscii = std::any_of(
      text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) >= 128; });
  // Order matters: an ASCII line holding an & is not plain, yet has nothing to decode as UTF-8, so
  // it counts as code page 437.
  line.characters = plain                                 ? LineCharacters::kPlain
                    : beyondAscii && WellFormedUtf8(text) ? LineCharacters::kUtf8
                                                          : LineCharacters::kCp437;
  return line;
}

bool WellFormedUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    char32_t lowest = 0;
    char32_t value = lead;
    if (lead >= 0x80) {
      // C0 and C1 could only start overlong forms, 80 to BF only continue a sequence, and F5 and
      // up would pass 10FFFF.
      if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, lowest = 0x80, value = lead & 0x1F;
      } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, lowest = 0x800, value = lead & 0x0F;
      } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, lowest = 0x10000, value = lead & 0x07;
      } else {
        return false;
      }
      if (text.size() - at < length) return false;
      for (std::size_t next = 1; next < length; ++next) {
        const auto byte = static_cast<unsigned char>(text[at + next]);
        if ((byte & 0xC0) != 0x80) return false;
        value = (value << 6) | (byte & 0x3F);
      }
      // Refuses overlong forms, surrogates and values out of range: E0 80 80 gives 0, below 0x800,
      // and ED A0 80 gives D800.
      if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return false;
      }
    }
    at += length;
  }
  return true;
}

bool FieldIsUtf8(const ListingLine& line, std::string_view field) {
  // Fields are cut at byte columns, so a cut can split a sequence; that field then falls back to
  // code page 437 while its neighbours stay UTF-8.
  return line.characters == LineCharacters::kUtf8 && WellFormedUtf8(field);
}

namespace {

/// The character of the UTF-8 sequence at `at`, which is well-formed; `at` moves past it.
char32_t TakeUtf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  const std::size_t more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  // The mask keeps the lead's payload bits: 1F, 0F or 07 for one, two or three more bytes. C3 A9
  // gives 3, then 3 * 64 + 41 = 233.
  char32_t value = lead & (0x3F >> more);
  for (std::size_t next = 0; next < more; ++next) {
    value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return value;
}

std::string Reference(char32_t character) {
  return "&#" + std::to_string(static_cast<std::uint32_t>(character)) + ";";
}

std::string Percent(unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string{'%', kHex[byte >> 4], kHex[byte & 15]};
}

}  // namespace

std::string Escaped(std::string_view text, bool utf8) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (utf8 && byte >= 0x80) {
      // `TakeUtf8` has already moved `at` past the sequence, hence the `continue`. C3 A9 becomes
      // the single reference &#233; here, but two references when `utf8` is false.
      out += Reference(TakeUtf8(text, at));
      continue;
    }
    ++at;
    if (byte == '&') {
      out += "&amp;";
    } else if (byte == '<') {
      out += "&lt;";
    } else if (byte == '>') {
      out += "&gt;";
    } else if (byte == '"') {
      out += "&quot;";
    } else if ((byte >= 32 && byte < 127) || byte == 9 || byte == 10 || byte == 13 || byte == 0) {
      out += static_cast<char>(byte);
    } else {
      out += Reference(Cp437ToUnicode(byte));
    }
  }
  return out;
}

std::string LinkTarget(std::string_view name, bool utf8) {
  const std::string_view unsafe = " \"#%<>?\\^`{|}";
  std::string out;
  for (const char byte : name) {
    const auto code = static_cast<unsigned char>(byte);
    if (code == '&') {
      out += "&amp;";
    } else if (code < 32 || code == 127 || unsafe.find(byte) != std::string_view::npos ||
               (utf8 && code >= 128)) {
      // UTF-8 bytes are encoded as they stand, since they already have the form a link needs. A
      // literal % becomes %25, so it cannot be taken for an escape.
      out += Percent(code);
    } else if (code >= 128) {
      // A code page 437 byte goes through its Unicode character first: 82 is U+00E9, whose UTF-8
      // bytes give %C3%A9.
      std::string bytes;
      AppendUtf8(bytes, Cp437ToUnicode(code));
      for (const char part : bytes) out += Percent(static_cast<unsigned char>(part));
    } else {
      out += byte;
    }
  }
  return out;
}

}  // namespace dirweave::fuzz
