#include "host/terminal_picture.h"

#include "host/glyph_encoding.h"
#include "screen/colour_attribute.h"

namespace dirweave {

bool LookTheSame(const ScreenCell& a, const ScreenCell& b) {
  if (IsBlankGlyph(a.glyph) && IsBlankGlyph(b.glyph)) {
    return colour_attribute::BackgroundOf(a.attribute) ==
           colour_attribute::BackgroundOf(b.attribute);
  }
  return a == b;
}

}  // namespace dirweave
