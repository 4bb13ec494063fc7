#pragma once

#include <string>
#include <vector>

namespace dirweave::e2e {

/// One cell of a captured pane: its character as UTF-8 and its colours as ANSI colour
/// numbers (0-7 normal, 8-15 bright), -1 for the terminal's default.
struct PaneCell {
  std::string glyph = " ";
  int foreground = -1;
  int background = -1;
  bool blink = false;
  /// False for a cell past the end of what the capture holds for its row: tmux leaves out
  /// erased cells at the end of a row, so only its blank glyph is known.
  bool captured = false;
};

/// A captured pane as rows of cells.
using PaneCells = std::vector<std::vector<PaneCell>>;

/// Reads the output of `capture-pane -p -e` into `rows` rows of `columns` cells.
PaneCells ParseCapture(const std::string& capture, int rows, int columns);

}  // namespace dirweave::e2e
