#include "host/testing/screen_match.h"

#include <algorithm>
#include <string>

#include "host/escape_codes.h"
#include "host/glyph_encoding.h"
#include "screen/colour_attribute.h"

namespace dirweave::test {

namespace {

int ExpectedForeground(std::uint8_t attribute) {
  const int colour = colour_attribute::ForegroundOf(attribute);
  return (colour < 8 ? 0 : 8) + AnsiColourIndex(colour);
}

int ExpectedBackground(std::uint8_t attribute) {
  return AnsiColourIndex(colour_attribute::BackgroundOf(attribute));
}

std::string Describe(const EmulatedCell& cell) {
  return "'" + cell.glyph + "' fg " + std::to_string(cell.foreground) + " bg " +
         std::to_string(cell.background) + (cell.blink ? " blink" : "");
}

}  // namespace

testing::AssertionResult ShowsScreen(const TerminalEmulator& terminal, const TextScreen& screen,
                                     Charset charset) {
  const int rows = std::min(terminal.rows(), TextScreen::kRows);
  const int columns = std::min(terminal.columns(), TextScreen::kColumns);
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const ScreenCell& model = screen.Cell(row, column);
      const EmulatedCell& shown = terminal.Cell(row, column);
      std::string glyph;
      AppendGlyph(glyph, model.glyph, charset);
      const bool blank = IsBlankGlyph(model.glyph);
      const bool same = shown.glyph == glyph &&
                        shown.background == ExpectedBackground(model.attribute) &&
                        (blank || (shown.foreground == ExpectedForeground(model.attribute) &&
                                   shown.blink == colour_attribute::Blinks(model.attribute)));
      if (!same) {
        return testing::AssertionFailure()
               << "row " << row << " column " << column << " shows " << Describe(shown)
               << " for glyph " << int{model.glyph} << " attribute " << int{model.attribute};
      }
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace dirweave::test
