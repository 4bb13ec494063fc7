#pragma once

#include <optional>
#include <string>

namespace dirweave {

/// Where the terminal's cursor stands, as far as the program knows.
struct CursorPlace {
  int row = 1;
  int column = 1;
  /// True after a glyph went into the last column: the terminal keeps the cursor there and
  /// wraps before the next glyph, so only moves that set the column are safe.
  bool wrapPending = false;

  friend bool operator==(const CursorPlace&, const CursorPlace&) = default;
};

/// The shortest bytes that take the cursor from `from` (nullopt: unknown) to `row`, `column`
/// (from 1) on a terminal with `terminalRows` rows: an absolute move, or relative moves, carriage
/// returns, backspaces and CR LF pairs. Never sends a bare line feed (its effect depends on the
/// output modes) nor one on the last row (it would scroll). Empty when the cursor is there.
std::string CheapestMove(const std::optional<CursorPlace>& from, int row, int column,
                         int terminalRows);

}  // namespace dirweave
