/*
 * Writes glyphs over existing cells by borrowing each target cell's colours for one write and then
 * restoring the current ones.
 */
#include "app/break_text.h"

#include <cstdint>
#include <string_view>

#include "screen/colour_attribute.h"

namespace dirweave {

namespace {

constexpr char kBreakText[] = "*Break*";

}  // namespace

void WriteKeepingColour(TextScreen& screen, char glyph) {
  int row = screen.CursorRow();
  int column = screen.CursorColumn();
  const std::string_view text(&glyph, 1);
  // Past column 80 the glyph lands at the start of the next row, so that cell's colours are the
  // ones to read. From row 24 on a scroll comes first, and no existing cell can be looked up.
  if (column > TextScreen::kColumns) {
    if (row >= TextScreen::kScrollRows) {
      screen.WriteText(text);
      return;
    }
    ++row;
    column = 1;
  }
  const int foreground = screen.Foreground();
  const int background = screen.Background();
  const std::uint8_t attribute = screen.Cell(row, column).attribute;
  screen.SetColour(colour_attribute::SetColourForegroundOf(attribute),
                   colour_attribute::BackgroundOf(attribute));
  screen.MoveCursor(row, column);
  screen.WriteText(text);
  screen.SetColour(foreground, background);
}

void WriteBreakText(TextScreen& screen) {
  for (const char glyph : std::string_view(kBreakText)) WriteKeepingColour(screen, glyph);
}

}  // namespace dirweave
