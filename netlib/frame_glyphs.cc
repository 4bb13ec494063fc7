#include "netlib/frame_glyphs.h"

#include <array>
#include <cstddef>

namespace dirweave {

namespace {

constexpr char G(int glyph) { return static_cast<char>(glyph); }

// Corners top left, top right, bottom left, bottom right, then horizontal and vertical.
constexpr std::array<FrameGlyphs, 4> kStyles = {{
    {G(201), G(187), G(200), G(188), G(205), G(186)},
    {G(218), G(191), G(192), G(217), G(196), G(179)},
    {G(213), G(184), G(212), G(190), G(205), G(179)},
    {G(214), G(183), G(211), G(189), G(196), G(186)},
}};

}  // namespace

const FrameGlyphs* FrameGlyphsFor(int frameStyle) {
  if (frameStyle < 0 || frameStyle >= static_cast<int>(kStyles.size())) return nullptr;
  return &kStyles[static_cast<std::size_t>(frameStyle)];
}

}  // namespace dirweave
