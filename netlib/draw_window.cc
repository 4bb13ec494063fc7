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

/// Replaces the out-of-range geometry values, in this order, and keeps the result in `window`.
void CorrectGeometry(WindowSpec& window) {
  if (window.top == 0) window.top = 1;
  if (window.left == 0) window.left = 1;
  if (window.bottom > kHighestBottom) window.bottom = kBottomWhenTooLow;
  if (window.left + window.width > kLastColumn) {
    window.width = static_cast<std::int16_t>(kLastColumn - window.left);
  }
}

/// Draws one horizontal edge on `row`: corner, `width` - 1 horizontals, corner; the top edge
/// ends with a line end. Without a frame only the cursor moves.
void DrawEdge(TextScreen& screen, const WindowSpec& window, const FrameGlyphs* glyphs, int row,
              bool isTop) {
  screen.MoveCursor(row, window.left);
  if (glyphs == nullptr) return;
  screen.WriteText(std::string(1, isTop ? glyphs->topLeft : glyphs->bottomLeft));
  screen.WriteText(RunOf(window.width - 1, glyphs->horizontal));
  if (isTop) {
    screen.WriteLine(std::string(1, glyphs->topRight));
  } else {
    screen.WriteText(std::string(1, glyphs->bottomRight));
  }
}

/// Draws both sides of every interior row, each side glyph followed by a line end (which
/// scrolls on row 24). Without a frame only the cursor moves.
void DrawSides(TextScreen& screen, const WindowSpec& window, const FrameGlyphs* glyphs) {
  for (int row = window.top + 1; row <= window.bottom; ++row) {
    for (const int column : {int{window.left}, window.left + window.width}) {
      screen.MoveCursor(row, column);
      if (glyphs != nullptr) screen.WriteLine(std::string(1, glyphs->vertical));
    }
  }
}

/// Blanks every interior row, each followed by a line end.
void FillInterior(TextScreen& screen, const WindowSpec& window) {
  const std::string blanks = RunOf(window.width - 1, ' ');
  for (int row = window.top + 1; row <= window.bottom; ++row) {
    screen.MoveCursor(row, window.left + 1);
    screen.WriteLine(blanks);
  }
}

/// Whether the title is short enough to be written (an empty title is).
bool TitleFits(const WindowSpec& window) {
  return window.width > 0 && window.title.size() < static_cast<std::size_t>(window.width);
}

/// Writes the title centred with a line end and empties it in the record.
void DrawTitle(TextScreen& screen, WindowSpec& window) {
  if (window.fill == 0) screen.SetColour(7, 0);
  const int length = static_cast<int>(window.title.size());
  const int row = HalfRoundedToEven(window.top + window.bottom + 1);
  const int column = HalfRoundedToEven(window.width + 2 * window.left) - HalfRoundedToEven(length);
  screen.MoveCursor(row, column);
  screen.WriteLine(window.title);
  window.title.clear();
}

/// Draws the one-cell shade to the right of and below the window. Every shade is a write of its
/// own, so a row of them that runs past column 80 wraps shade by shade.
void DrawShadow(TextScreen& screen, const WindowSpec& window) {
  screen.SetColour(window.shadowForeground, window.shadowBackground);
  const std::string shade(1, kShadowGlyph);
  for (int k = 1; k <= window.bottom - window.top + 1; ++k) {
    screen.MoveCursor(window.top + k, window.left + window.width + 1);
    screen.WriteText(shade);
  }
  screen.MoveCursor(window.bottom + 2, window.left + 1);
  for (int k = 1; k <= window.width + 1; ++k) screen.WriteText(shade);
}

/// The full-width window never gets a shadow.
bool WantsShadow(const WindowSpec& window) {
  return window.width != kFullWidth && window.shadow == 1;
}

}  // namespace

void DrawWindow(TextScreen& screen, WindowSpec& window) {
  CorrectGeometry(window);
  screen.SetColour(window.foreground, window.background);
  const FrameGlyphs* glyphs = FrameGlyphsFor(window.frameStyle);
  DrawEdge(screen, window, glyphs, window.top, true);
  DrawSides(screen, window, glyphs);
  DrawEdge(screen, window, glyphs, window.bottom + 1, false);
  if (window.fill == 1) FillInterior(screen, window);
  if (TitleFits(window)) {
    DrawTitle(screen, window);
    if (WantsShadow(window)) DrawShadow(screen, window);
  }
  screen.SetColour(7, 0);
}

}  // namespace dirweave
