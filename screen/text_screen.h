#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "screen/colour_attribute.h"

namespace dirweave {

/// One character cell: a code page 437 glyph and its colour attribute (see colour_attribute.h).
struct ScreenCell {
  std::uint8_t glyph = 32;
  std::uint8_t attribute = 0x07;

  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

/// The exact 25 x 80 colour text screen every picture of the program is drawn on.
/// Rows and columns count from 1. The cursor column may be 81, the place past the last column,
/// reached only by writing a glyph in column 80. Rows 1-24 scroll; row 25 never scrolls.
class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kScrollRows = 24;

  TextScreen();

  /// Fills all 25 rows with blanks in the current attribute; cursor to row 1, column 1.
  void ClearScreen();
  /// Sets the current colour. Foreground 0-31 (16-31 blink), background 0-15 (8-15 as 0-7).
  /// RunError 5 for a value out of range, before anything changes.
  void SetColour(int foreground, int background);
  /// Puts the cursor at row 1-25, column 1-80. RunError 5 out of range, cursor unchanged.
  void MoveCursor(int row, int column);
  /// Writes the text at the cursor by the writing rule, without a line end.
  void WriteText(std::string_view text);
  /// WriteText, then one line end.
  void WriteLine(std::string_view text);
  /// Writes the sign character, the digits and one trailing blank as a single item.
  void WriteNumber(std::int16_t number);

  /// The cell at row 1-25, column 1-80.
  const ScreenCell& Cell(int row, int column) const;
  int CursorRow() const { return row_; }
  /// 1-81.
  int CursorColumn() const { return column_; }
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  std::uint8_t Attribute() const { return attribute_; }
  /// How many times rows 1-24 have scrolled since the screen was made.
  long ScrollCount() const { return scrollCount_; }

  /// The attribute that SetColour(foreground, background) makes.
  static std::uint8_t AttributeFor(int foreground, int background);

 private:
  void LineEnd();
  void ScrollUp();
  ScreenCell& At(int row, int column);

  std::array<ScreenCell, kRows * kColumns> cells_;
  int row_ = 1;
  int column_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  std::uint8_t attribute_ = 0x07;
  long scrollCount_ = 0;
};

}  // namespace dirweave
