#include "netlib/draw_window.h"

#include <cstddef>
#include <string>

#include "netlib/frame_glyphs.h"
#include "netlib/half_rounding.h"

namespace dirweave {

namespace {

constexpr int kLastColumn = 80;
constexpr int kHighestBottom = 24;
constexpr int kBottomWhenTooLow = 23;
constexpr int kFullWidth = 79;
constexpr char kShadowGlyph = static_cast<char>(176);

/// A run of `count` copies of `glyph`; empty when `count` is 0 or less.
std::string RunOf(int count, char glyph) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), glyph) : std::string();
}

/// Replaces the out-of-range geometry values, in this order, and keeps the result in `spec`.
void CorrectGeometry(WindowSpec& spec) {
  if (spec.top == 0) spec.top = 1;
  if (spec.left == 0) spec.left = 1;
  if (spec.bottom > kHighestBottom) spec.bottom = kBottomWhenTooLow;
  if (spec.left + spec.width > kLastColumn) {
    spec.width = static_cast<std::int16_t>(kLastColumn - spec.left);
  }
}

/// Draws one horizontal edge on `row`: corner, `width` - 1 horizontals, corner; the top edge
/// ends with a line end. Without a frame only the cursor moves.
void DrawEdge(TextScreen& screen, const WindowSpec& spec, const FrameGlyphs* glyphs, int row,
              bool isTop) {
  screen.MoveCursor(row, spec.left);
  if (glyphs == nullptr) return;
  screen.WriteText(std::string(1, isTop ? glyphs->topLeft : glyphs->bottomLeft));
  screen.WriteText(RunOf(spec.width - 1, glyphs->horizontal));
  if (isTop) {
    screen.WriteLine(std::string(1, glyphs->topRight));
  } else {
    screen.WriteText(std::string(1, glyphs->bottomRight));
  }
}

/// Draws both sides of every interior row, each side glyph followed by a line end (which
/// scrolls on row 24). Without a frame only the cursor moves.
void DrawSides(TextScreen& screen, const WindowSpec& spec, const FrameGlyphs* glyphs) {
  for (int row = spec.top + 1; row <= spec.bottom; ++row) {
    for (const int column : {int{spec.left}, spec.left + spec.width}) {
      screen.MoveCursor(row, column);
      if (glyphs != nullptr) screen.WriteLine(std::string(1, glyphs->vertical));
    }
  }
}

/// Blanks every interior row, each followed by a line end.
void FillInterior(TextScreen& screen, const WindowSpec& spec) {
  const std::string blanks = RunOf(spec.width - 1, ' ');
  for (int row = spec.top + 1; row <= spec.bottom; ++row) {
    screen.MoveCursor(row, spec.left + 1);
    screen.WriteLine(blanks);
  }
}

/// Whether the title is short enough to be written (an empty title is).
bool TitleFits(const WindowSpec& spec) {
  return spec.width > 0 && spec.title.size() < static_cast<std::size_t>(spec.width);
}

/// Writes the title centred with a line end and empties it in the record.
void DrawTitle(TextScreen& screen, WindowSpec& spec) {
  if (spec.fill == 0) screen.SetColour(7, 0);
  const int length = static_cast<int>(spec.title.size());
  const int row = HalfRoundedToEven(spec.top + spec.bottom + 1);
  const int column = HalfRoundedToEven(spec.width + 2 * spec.left) - HalfRoundedToEven(length);
  screen.MoveCursor(row, column);
  screen.WriteLine(spec.title);
  spec.title.clear();
}

/// Draws the one-cell shade to the right of and below the window.
void DrawShadow(TextScreen& screen, const WindowSpec& spec) {
  screen.SetColour(spec.shadowForeground, spec.shadowBackground);
  const std::string shade(1, kShadowGlyph);
  for (int k = 1; k <= spec.bottom - spec.top + 1; ++k) {
    screen.MoveCursor(spec.top + k, spec.left + spec.width + 1);
    screen.WriteText(shade);
  }
  screen.MoveCursor(spec.bottom + 2, spec.left + 1);
  screen.WriteText(RunOf(spec.width + 1, kShadowGlyph));
}

/// The full-width window never gets a shadow.
bool WantsShadow(const WindowSpec& spec) { return spec.width != kFullWidth && spec.shadow == 1; }

}  // namespace

void DrawWindow(TextScreen& screen, WindowSpec& spec) {
  CorrectGeometry(spec);
  screen.SetColour(spec.foreground, spec.background);
  const FrameGlyphs* glyphs = FrameGlyphsFor(spec.frameStyle);
  DrawEdge(screen, spec, glyphs, spec.top, true);
  DrawSides(screen, spec, glyphs);
  DrawEdge(screen, spec, glyphs, spec.bottom + 1, false);
  if (spec.fill == 1) FillInterior(screen, spec);
  if (TitleFits(spec)) {
    DrawTitle(screen, spec);
    if (WantsShadow(spec)) DrawShadow(screen, spec);
  }
  screen.SetColour(7, 0);
}

}  // namespace dirweave
