/*
 * Keeps a text screen in memory as a flat array of glyph and attribute cells, with a cursor and a
 * current colour. Writes go to the cursor's cell in the current attribute and advance it; line
 * ends move down or scroll. Rows and columns count from 1, and the column may stand one past the
 * last after a full row.
 */
#include "screen/text_screen.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "errors/error_numbers.h"
#include "errors/run_error.h"

namespace dirweave {

TextScreen::TextScreen() { cells_.fill(ScreenCell{32, 0x07}); }

std::uint8_t TextScreen::AttributeFor(int foreground, int background) {
  return colour_attribute::Of(foreground, background);
}

void TextScreen::ClearScreen() {
  cells_.fill(ScreenCell{32, attribute_});
  row_ = 1;
  column_ = 1;
}

void TextScreen::SetColour(int foreground, int background) {
  // Checked before any field changes, so a refused call leaves the old colour in force.
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    throw RunError(error_number::kIllegalCall);
  }
  foreground_ = foreground;
  background_ = background;
  attribute_ = AttributeFor(foreground, background);
}

void TextScreen::MoveCursor(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns)
    throw RunError(error_number::kIllegalCall);
  row_ = row;
  column_ = column;
}

void TextScreen::WriteText(std::string_view text) {
  // A text that does not fit in the rest of the row starts on the next one, unless the cursor
  // is already at the row's start.
  if (column_ > 1 && text.size() > static_cast<std::size_t>(kColumns + 1 - column_)) LineEnd();
  for (char byte : text) {
    // The wrap waits for the next character: a text that just fills the row leaves the cursor past
    // its end, so WriteLine moves down one row, not two.
    if (column_ > kColumns) LineEnd();
    At(row_, column_) = ScreenCell{static_cast<std::uint8_t>(byte), attribute_};
    ++column_;
  }
}

void TextScreen::WriteLine(std::string_view text) {
  WriteText(text);
  LineEnd();
}

void TextScreen::WriteNumber(std::int16_t number) {
  // A blank takes the place of the sign: 5 is written as " 5 " and -5 as "-5 ".
  std::string item = number < 0 ? "-" : " ";
  item += std::to_string(number < 0 ? -static_cast<int>(number) : static_cast<int>(number));
  item += ' ';
  WriteText(item);
}

// Does no range check; with 80 columns, row 2, column 1 is index 80.
const ScreenCell& TextScreen::Cell(int row, int column) const {
  return cells_[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}

ScreenCell& TextScreen::At(int row, int column) {
  return cells_[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}

void TextScreen::LineEnd() {
  column_ = 1;
  if (row_ < kScrollRows) {
    ++row_;
    return;
  }
  // At kScrollRows or below it the picture moves up, and the cursor ends on kScrollRows.
  ScrollUp();
  row_ = kScrollRows;
}

void TextScreen::ScrollUp() {
  auto rowStart = [this](int row) {
    return cells_.begin() + static_cast<std::ptrdiff_t>((row - 1) * kColumns);
  };
  // Source and target overlap; copying forwards works because the target starts first. Rows below
  // kScrollRows stay as they are.
  std::copy(rowStart(2), rowStart(kScrollRows + 1), rowStart(1));
  std::fill(rowStart(kScrollRows), rowStart(kScrollRows + 1), ScreenCell{32, attribute_});
  ++scrollCount_;
}

}  // namespace dirweave
