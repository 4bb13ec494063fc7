#include "host/screen_text.h"

#include "chars/cp437.h"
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

std::string ScreenAsText(const TextScreen& screen, Charset charset, LineEnd lineEnd) {
  std::string text;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    const int last = LastUsedColumn(screen, row);
    for (int column = 1; column <= last; ++column) {
      AppendGlyph(text, screen.Cell(row, column).glyph, charset);
    }
    text += lineEnd == LineEnd::kCrLf ? "\r\n" : "\n";
  }
  return text;
}

std::u16string ScreenRowAsUtf16(const TextScreen& screen, int row) {
  std::u16string text;
  const int last = LastUsedColumn(screen, row);
  for (int column = 1; column <= last; ++column) {
    text += static_cast<char16_t>(Cp437ToUnicode(screen.Cell(row, column).glyph));
  }
  return text;
}

}  // namespace dirweave
