#pragma once

namespace dirweave {

/// The code page 437 glyphs of one frame line style. Top and bottom edges share `horizontal`,
/// the two sides share `vertical`.
struct FrameGlyphs {
  char topLeft;
  char topRight;
  char bottomLeft;
  char bottomRight;
  char horizontal;
  char vertical;
};

/// The glyphs of frame style 0 (double lines), 1 (single lines), 2 (double horizontal, single
/// vertical) or 3 (single horizontal, double vertical); nullptr for any other style, which
/// draws no frame.
const FrameGlyphs* FrameGlyphsFor(int frameStyle);

}  // namespace dirweave
