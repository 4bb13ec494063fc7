#include "tests/e2e/model_compare.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "host/glyph_encoding.h"
#include "screen/colour_attribute.h"

namespace dirweave::e2e {

namespace {

/// The ANSI colour that shows PC colour `colour` (0-15).
int AnsiColour(int colour) {
  constexpr std::array<int, 8> kAnsiIndex = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsiIndex[static_cast<std::size_t>(colour % 8)] + (colour >= 8 ? 8 : 0);
}

std::string Describe(const PaneCell& cell) {
  return "'" + cell.glyph + "' " + std::to_string(cell.foreground) + "/" +
         std::to_string(cell.background) + (cell.blink ? " blink" : "") +
         (cell.captured ? "" : " (not captured)");
}

}  // namespace

std::string DifferencesFromModel(const PaneCells& pane, const TextScreen& model, int rows,
                                 int columns) {
  std::string differences;
  int reported = 0;
  for (int row = 1; row <= std::min(rows, TextScreen::kRows); ++row) {
    for (int column = 1; column <= std::min(columns, TextScreen::kColumns); ++column) {
      const ScreenCell& cell = model.Cell(row, column);
      PaneCell expected;
      expected.glyph.clear();
      AppendGlyph(expected.glyph, cell.glyph, Charset::kUtf8);
      expected.foreground = AnsiColour(colour_attribute::ForegroundOf(cell.attribute));
      expected.background = AnsiColour(colour_attribute::BackgroundOf(cell.attribute));
      expected.blink = colour_attribute::Blinks(cell.attribute);
      expected.captured = true;
      const PaneCell& shown =
          pane[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
      const bool blank = expected.glyph == " ";
      bool same = shown.glyph == expected.glyph;
      if (same && shown.captured) {
        same =
            shown.background == expected.background &&
            (blank || (shown.foreground == expected.foreground && shown.blink == expected.blink));
      }
      if (!same && ++reported <= 20) {
        differences += "row " + std::to_string(row) + ", column " + std::to_string(column) +
                       ": expected " + Describe(expected) + ", shown " + Describe(shown) + "\n";
      }
    }
  }
  if (reported > 20) differences += std::to_string(reported - 20) + " more\n";
  return differences;
}

}  // namespace dirweave::e2e
