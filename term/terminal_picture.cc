#include "term/terminal_picture.h"

#include "term/glyph_encoding.h"

namespace dirweave {

namespace {

int BackgroundOf(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }

}  // namespace

bool LookTheSame(const ScreenCell& a, const ScreenCell& b) {
  if (IsBlankGlyph(a.glyph) && IsBlankGlyph(b.glyph)) {
    return BackgroundOf(a.attribute) == BackgroundOf(b.attribute);
  }
  return a == b;
}

}  // namespace dirweave
