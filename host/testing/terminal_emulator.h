#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/testing/sgr_pen.h"

namespace dirweave::test {

/// One cell of the emulated terminal: its character as sent (UTF-8 or one byte) and its
/// colours as ANSI indexes (0-7, 8-15 bright), -1 for the terminal's own colour.
struct EmulatedCell {
  std::string glyph = " ";
  int foreground = -1;
  int background = -1;
  bool blink = false;
};

/// A small terminal of the xterm kind that reads back what the program sends: printable
/// characters with autowrap held at the last column, CR, LF (which scrolls on the last row),
/// BS, BEL, and the CSI sequences CUP, CUU, CUD, CUF, CUB, CHA, ED, EL, ECH, SGR, DECTCEM,
/// DECSCUSR, DECCKM, xterm's meta-sends-escape mode and the Linux console's cursor shape, plus
/// ESC > and ESC =. Anything else
/// is recorded as unknown, so a test can tell that nothing strange was sent.
class TerminalEmulator {
 public:
  /// `utf8`: characters are read as UTF-8, otherwise one byte each. `eraseKeepsBackground`:
  /// erased cells take the current background, otherwise the terminal's own.
  TerminalEmulator(int rows, int columns, bool utf8 = true, bool eraseKeepsBackground = true);

  void Feed(std::string_view bytes);

  /// Cell at row 1-rows, column 1-columns.
  const EmulatedCell& Cell(int row, int column) const;
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  bool CursorVisible() const { return cursorVisible_; }
  /// The parameter of the last DECSCUSR (or of the Linux cursor code, plus 100); -1 for none.
  int CursorShapeCode() const { return cursorShape_; }
  /// The current colours as ANSI indexes, -1 for the terminal's own.
  int Foreground() const { return pen_.foreground; }
  int Background() const { return pen_.background; }
  bool Blink() const { return pen_.blink; }
  /// How often the whole screen scrolled (a line feed or a wrap on the last row).
  int Scrolls() const { return scrolls_; }
  int Bells() const { return bells_; }
  /// The keyboard modes: application cursor keys, application keypad, meta sends escape.
  /// All off, as a terminal starts.
  bool ApplicationCursorKeys() const { return applicationCursorKeys_; }
  bool ApplicationKeypad() const { return applicationKeypad_; }
  bool MetaSendsEscape() const { return metaSendsEscape_; }
  /// The sequences and control bytes that this terminal does not know.
  const std::vector<std::string>& Unknown() const { return unknown_; }
  /// The glyphs of a row, joined.
  std::string RowText(int row) const;

 private:
  void Print(const std::string& glyph);
  void LineFeed();
  void Control(char byte);
  void Sequence(const std::string& parameters, char final);
  void EraseCells(int row, int first, int last);
  EmulatedCell& At(int row, int column);
  int Parameter(const std::vector<int>& values, std::size_t index, int fallback) const;

  int rows_;
  int columns_;
  bool utf8_;
  bool eraseKeepsBackground_;
  std::vector<EmulatedCell> cells_;
  int row_ = 1;
  int column_ = 1;
  bool wrapPending_ = false;
  SgrPen pen_;
  bool cursorVisible_ = true;
  int cursorShape_ = -1;
  int scrolls_ = 0;
  int bells_ = 0;
  bool applicationCursorKeys_ = false;
  bool applicationKeypad_ = false;
  bool metaSendsEscape_ = false;
  std::vector<std::string> unknown_;
  // Parser state
  enum class State { kGround, kEscape, kSequence } state_ = State::kGround;
  std::string sequence_;
  std::string pendingCharacter_;
  int pendingBytes_ = 0;
};

}  // namespace dirweave::test
