#pragma once

// The screen model as the cells of a Windows console buffer, without <windows.h>.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "screen/display.h"
#include "screen/text_screen.h"

namespace dirweave {

/// One cell as the console holds it (CHAR_INFO): a UTF-16 character and its attributes.
struct ConsoleCell {
  char16_t character = u' ';
  std::uint16_t attributes = 0x07;

  friend bool operator==(const ConsoleCell&, const ConsoleCell&) = default;
};

/// The console attributes of a screen cell attribute. The PC and the console number the
/// colours alike (blue 1, green 2, red 4, bright 8; the background the same four bits higher),
/// so the colours pass as they are. The blink bit is dropped: the console shows no blinking,
/// and its bit 7 would brighten the background instead.
std::uint16_t ConsoleAttributesOf(std::uint8_t attribute);

/// The console cell that shows `cell`: its code page 437 glyph as the Unicode character (every
/// one lies in UTF-16's first plane), whatever the console's code page.
ConsoleCell ConsoleCellOf(const ScreenCell& cell);

/// The console's cursor size (percent of the cell) for a shape that is shown: a line at the
/// bottom of the cell for overwrite mode, the lower half for insert mode.
int ConsoleCursorSize(CursorShape shape);

/// The visible window of the console buffer (srWindow), in buffer cells from 0.
struct ConsoleWindow {
  int left = 0;
  int top = 0;
  int columns = TextScreen::kColumns;
  int rows = TextScreen::kRows;

  friend bool operator==(const ConsoleWindow&, const ConsoleWindow&) = default;
};

/// A place in the console buffer, in cells from 0.
struct ConsolePosition {
  int column = 0;
  int row = 0;

  friend bool operator==(const ConsolePosition&, const ConsolePosition&) = default;
};

/// One run of cells on one buffer row, to be written with one WriteConsoleOutputW.
struct CellRun {
  ConsolePosition start;
  std::vector<ConsoleCell> cells;
};

/// Turns pictures of the screen model into the cell runs that show them in a console window,
/// writing only what differs from what the window already shows. The model's row r, column c
/// goes to the window's row r, column c; what lies past the window's size is left out. Pure:
/// it keeps its own record of the window and does no input or output.
class ConsoleFrame {
 public:
  explicit ConsoleFrame(ConsoleWindow window);

  /// The runs that bring the window to `screen`. The first picture (and the first after
  /// Place) covers the whole window, light grey blanks where the model does not reach; after
  /// that one run per row, from its first to its last changed cell. Empty when the window
  /// shows all of it already.
  std::vector<CellRun> Runs(const TextScreen& screen);

  /// Where the console's cursor shows the model's cursor (column 81 in column 80), kept
  /// inside the window.
  ConsolePosition CursorPosition(const TextScreen& screen) const;

  /// Takes a new window and forgets what it shows: the next picture repaints.
  void Place(ConsoleWindow window);

  const ConsoleWindow& window() const { return window_; }

 private:
  static constexpr std::size_t kCells = TextScreen::kRows * TextScreen::kColumns;

  std::vector<CellRun> Repaint(const TextScreen& screen);
  std::optional<CellRun> ChangedRun(const TextScreen& screen, int row) const;
  int VisibleRows() const;
  int VisibleColumns() const;

  ConsoleWindow window_;
  /// What the model's area of the window shows, row by row; nothing before the first picture.
  std::optional<std::array<ConsoleCell, kCells>> shown_;
};

}  // namespace dirweave
