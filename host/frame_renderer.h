#pragma once

#include <cstddef>
#include <string>

#include "host/terminal_picture.h"
#include "host/terminal_size.h"
#include "host/terminal_traits.h"
#include "screen/display.h"
#include "screen/text_screen.h"

namespace dirweave {

/// Turns pictures of the screen model into the bytes that show them on a terminal, sending
/// only what differs from what the terminal already shows. The model's row r, column c goes to
/// the terminal's row r, column c; what lies past the terminal's size is left out, and nothing
/// is ever written where it would wrap or scroll. Pure: it keeps its own record of the terminal
/// and does no input or output.
class FrameRenderer {
 public:
  FrameRenderer(const TerminalTraits& traits, TerminalSize size);

  /// The bytes that bring the terminal to `screen`, then show the cursor at the model's
  /// cursor (column 81 in column 80) in `shape`, or hide it for kHidden. The first frame (and
  /// the first after Resize) first sets the terminal to a known state: the run's keyboard
  /// modes, light grey on black, every row erased. Empty when the terminal already shows all of it.
  std::string Frame(const TextScreen& screen, CursorShape shape);

  /// The bytes of the last frame of a run: the picture brought up to date, the cursor at the
  /// model's cursor, visible and in the terminal's default shape (when it was changed), the
  /// keyboard modes the terminal starts in, and the model's current colour left set.
  std::string FinalFrame(const TextScreen& screen);

  /// The bytes that hide the cursor, when it is shown; the next frame shows it again.
  std::string HiddenCursor();

  /// Takes a new terminal size and forgets what the terminal shows: the next frame repaints.
  void Resize(TerminalSize size);

  TerminalSize size() const { return size_; }

 private:
  void DrawCells(const TextScreen& screen);
  void Establish();
  void PaintRow(const TextScreen& screen, int row);
  int PaintBlanks(const TextScreen& screen, int row, int column);
  void Approach(const TextScreen& screen, int row, int column);
  void Put(const ScreenCell& cell, int row, int column);
  void UseColoursFor(const ScreenCell& cell);
  void Erase(const ScreenCell& blank, int row, int first, int last);
  std::size_t CostOfRewriting(const TextScreen& screen, int row, int from, int to) const;
  int NextDifference(const TextScreen& screen, int row, int column) const;
  bool Matches(const TextScreen& screen, int row, int column) const;
  void PlaceCursor(const TextScreen& screen);
  void ShowCursor(CursorShape shape);
  void SetCursorVisible(bool visible);
  std::string TakeOutput();
  int VisibleRows() const;
  int VisibleColumns() const;

  TerminalTraits traits_;
  TerminalSize size_;
  TerminalPicture picture_;
  bool established_ = false;
  /// The bytes of the frame being made.
  std::string out_;
  /// True once the frame being made has moved the cursor.
  bool moved_ = false;
};

}  // namespace dirweave
