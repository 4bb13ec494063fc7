#pragma once

#include <cstdint>
#include <string>

#include "host/charset.h"

namespace dirweave {

/// True for the glyphs that show as an empty cell: 32 and 0.
constexpr bool IsBlankGlyph(std::uint8_t glyph) { return glyph == 32 || glyph == 0; }

/// Appends the bytes that show `glyph` on a terminal using `charset`. UTF-8: the Unicode form
/// (0 as a blank). Code page 437: the byte itself, except that 0 becomes a blank and the control
/// bytes 1-31 and 127, which such a terminal would act on, become their ASCII stand-ins. ASCII:
/// the stand-in. Never appends a control byte.
void AppendGlyph(std::string& out, std::uint8_t glyph, Charset charset);

/// How many bytes AppendGlyph appends for `glyph`.
std::size_t GlyphByteCount(std::uint8_t glyph, Charset charset);

}  // namespace dirweave
