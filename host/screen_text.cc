#include "host/screen_text.h"

#include "host/glyph_encoding.h"

namespace dirweave {

namespace {

/// The last column of `row` that is not blank; 0 for a blank row.
int LastUsedColumn(const TextScreen& screen, int row) {
  for (int column = TextScreen::kColumns; column >= 1; --column) {
    if (!IsBlankGlyph(screen.Cell(row, column).glyph)) return column;
  }
  return 0;
}

}  // namespace

std::string ScreenAsText(const TextScreen& screen, Charset charset) {
  std::string text;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    const int last = LastUsedColumn(screen, row);
    for (int column = 1; column <= last; ++column) {
      AppendGlyph(text, screen.Cell(row, column).glyph, charset);
    }
    text += '\n';
  }
  return text;
}

}  // namespace dirweave
