#include "host/glyph_encoding.h"

#include "chars/cp437.h"
#include "chars/utf8.h"

namespace dirweave {

namespace {

bool IsControlByte(std::uint8_t glyph) { return glyph < 32 || glyph == 127; }

}  // namespace

void AppendGlyph(std::string& out, std::uint8_t glyph, Charset charset) {
  switch (charset) {
    case Charset::kUtf8:
      AppendUtf8(out, Cp437ToUnicode(glyph));
      return;
    case Charset::kCp437:
      out += IsControlByte(glyph) ? AsciiStandIn(glyph) : static_cast<char>(glyph);
      return;
    case Charset::kAscii:
      out += AsciiStandIn(glyph);
      return;
  }
}

std::size_t GlyphByteCount(std::uint8_t glyph, Charset charset) {
  if (charset != Charset::kUtf8) return 1;
  const char32_t character = Cp437ToUnicode(glyph);
  if (character < 0x80) return 1;
  if (character < 0x800) return 2;
  return 3;  // code page 437 has nothing past the basic multilingual plane
}

}  // namespace dirweave
