// The one table of the bytes the page changes and of the marks a link target encodes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dirweave {

/// The characters of listing text that the page writes as entities (&amp; &lt; &gt; &quot;).
inline constexpr std::string_view kMarkupCharacters = "&<>\"";
/// The printable ASCII characters besides those that a link target percent-encodes.
inline constexpr std::string_view kLinkMarks = " #%?\\^`{|}";

/// What becomes of one byte, one bit for each way a text reaches the page.
enum PageByte : std::uint8_t {
  kControlByte = 1,      ///< 0-31: every byte that ends or changes a listing line is one of them
  kChangedInAnswer = 2,  ///< an answer's: 0-31 and 127-255 (TAB, LF and CR are copied after all)
  kChangedInText = 4,    ///< listing text's: those of an answer and the markup characters
  kChangedInLink = 8,    ///< a link target's: those of listing text and the link marks
  kLinkMark = 16,        ///< the link marks alone
};

/// The ways of every byte value, the one place that says which bytes the page changes.
inline constexpr std::array<std::uint8_t, 256> kPageBytes = [] {
  std::array<std::uint8_t, 256> table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte) {
    if (byte < 32) table[byte] |= kControlByte;
    if (byte < 32 || byte >= 127) table[byte] |= kChangedInAnswer | kChangedInText | kChangedInLink;
  }
  for (const char mark : kMarkupCharacters) {
    table[static_cast<unsigned char>(mark)] |= kChangedInText | kChangedInLink;
  }
  for (const char mark : kLinkMarks) {
    table[static_cast<unsigned char>(mark)] |= kChangedInLink | kLinkMark;
  }
  return table;
}();

/// True when `byte` is one of the bytes that `ways` (bits of PageByte) name.
constexpr bool IsPageByte(char byte, std::uint8_t ways) {
  return (kPageBytes[static_cast<unsigned char>(byte)] & ways) != 0;
}

}  // namespace dirweave
