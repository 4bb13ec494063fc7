#pragma once

#include <cstdint>
#include <optional>

namespace dirweave {

/// The Unicode character that shows code page 437 glyph `glyph`: the standard table, with the
/// graphic forms for 1-31 (1 is U+263A ... 31 is U+25BC) and U+2302 for 127. Glyph 0 is a
/// blank and gives U+0020.
char32_t Cp437ToUnicode(std::uint8_t glyph);

/// The code page 437 character (1-255) that stands for `character`, or nothing when code page
/// 437 has none. U+0020-U+007E give themselves; the control characters U+0000-U+001F and
/// U+007F give nothing (their glyphs are reached through their graphic forms). Besides the
/// exact table a few look-alikes are accepted: U+03B2 for 225, U+03BC for 230, U+2126 for
/// 234, U+2205 and U+03D5 for 237, U+2208 for 238.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t character);

/// A plain ASCII character that stands in for `glyph` on a terminal that can show neither
/// Unicode nor code page 437: 32-126 themselves, 0 a blank, horizontal frame lines '-',
/// vertical ones '|', corners and joints '+', shades and blocks '#', everything else '?'.
char AsciiStandIn(std::uint8_t glyph);

}  // namespace dirweave
