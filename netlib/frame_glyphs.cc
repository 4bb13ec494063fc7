/*
 * Turns a frame style number into its six line glyphs by using the number as an index into a
 * constant table, so the order of the table entries is what gives each style its meaning.
 */
#include "netlib/frame_glyphs.h"

#include <array>
#include <cstddef>

namespace dirweave {

namespace {

// Brace initialisation rejects codes above 127 as narrowing where char is signed, so the cast is
// explicit.
constexpr char G(int glyph) { return static_cast<char>(glyph); }

// Styles 0-3: double, single, double horizontal with single vertical, single horizontal with
// double vertical.
constexpr std::array<FrameGlyphs, 4> kStyles = {{
    {.topLeft = G(201),
     .topRight = G(187),
     .bottomLeft = G(200),
     .bottomRight = G(188),
     .horizontal = G(205),
     .vertical = G(186)},
    {.topLeft = G(218),
     .topRight = G(191),
     .bottomLeft = G(192),
     .bottomRight = G(217),
     .horizontal = G(196),
     .vertical = G(179)},
    {.topLeft = G(213),
     .topRight = G(184),
     .bottomLeft = G(212),
     .bottomRight = G(190),
     .horizontal = G(205),
     .vertical = G(179)},
    {.topLeft = G(214),
     .topRight = G(183),
     .bottomLeft = G(211),
     .bottomRight = G(189),
     .horizontal = G(196),
     .vertical = G(186)},
}};

}  // namespace

const FrameGlyphs* FrameGlyphsFor(int frameStyle) {
  // The negative test must precede the cast, which would turn -1 into a huge index.
  if (frameStyle < 0 || frameStyle >= static_cast<int>(kStyles.size())) return nullptr;
  // Points into the static table, so callers must not free it.
  return &kStyles[static_cast<std::size_t>(frameStyle)];
}

}  // namespace dirweave
