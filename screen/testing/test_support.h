#pragma once

#include <cstdint>
#include <string>

#include "screen/text_screen.h"

namespace dirweave::test {

/// The glyphs of row `row` from column `first` to column `last`, as one byte string.
inline std::string Glyphs(const TextScreen& screen, int row, int first, int last) {
  std::string glyphs;
  for (int column = first; column <= last; ++column) {
    glyphs += static_cast<char>(screen.Cell(row, column).glyph);
  }
  return glyphs;
}

/// The glyphs of the whole row `row`.
inline std::string RowGlyphs(const TextScreen& screen, int row) {
  return Glyphs(screen, row, 1, TextScreen::kColumns);
}

/// True when every cell of row `row` from `first` to `last` has attribute `attribute`.
inline bool AllAttributes(const TextScreen& screen, int row, int first, int last,
                          std::uint8_t attribute) {
  for (int column = first; column <= last; ++column) {
    if (screen.Cell(row, column).attribute != attribute) return false;
  }
  return true;
}

/// `count` copies of the code page 437 glyph `glyph`.
inline std::string Repeated(int count, int glyph) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(glyph));
}

/// The one-byte text of the code page 437 glyph `glyph`.
inline std::string Glyph(int glyph) { return Repeated(1, glyph); }

/// Fills every cell of the screen with a pattern that no drawing routine writes: glyph 'A' + the
/// row number in attribute 0x25, so untouched cells can be told apart.
inline void FillWithPattern(TextScreen& screen) {
  screen.SetColour(5, 2);
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    screen.MoveCursor(row, 1);
    screen.WriteText(std::string(TextScreen::kColumns, static_cast<char>('A' + row)));
  }
  screen.SetColour(7, 0);
}

}  // namespace dirweave::test
