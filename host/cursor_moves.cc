#include "host/cursor_moves.h"

#include <initializer_list>

#include "host/escape_codes.h"

namespace dirweave {

namespace {

/// Backspaces are the cheapest way left by this many cells or fewer.
constexpr int kMostBackspaces = 3;

std::string Shortest(std::initializer_list<std::string> candidates) {
  std::string best = *candidates.begin();
  for (const std::string& candidate : candidates) {
    if (candidate.size() < best.size()) best = candidate;
  }
  return best;
}

std::string AbsoluteMove(int row, int column) {
  std::string out;
  AppendCursorPosition(out, row, column);
  return out;
}

/// Along the row to `to`. `from` is nullopt while a wrap is pending: then only codes that set
/// the column (CR, CHA) are safe.
std::string HorizontalMove(std::optional<int> from, int to) {
  if (from == to) return {};
  if (to == 1) return "\r";
  std::string absolute;
  AppendCursorColumn(absolute, to);
  std::string fromStart = "\r";
  AppendCursorRight(fromStart, to - 1);
  if (!from) return Shortest({absolute, fromStart});
  std::string relative;
  if (to > *from) {
    AppendCursorRight(relative, to - *from);
  } else if (*from - to <= kMostBackspaces) {
    relative.assign(static_cast<std::size_t>(*from - to), '\b');
  } else {
    AppendCursorLeft(relative, *from - to);
  }
  return Shortest({relative, absolute, fromStart});
}

/// The column to start from, unless a wrap is pending.
std::optional<int> KnownColumn(const CursorPlace& from) {
  if (from.wrapPending) return std::nullopt;
  return from.column;
}

/// Up or down with the column kept, then along the row.
std::string VerticalThenHorizontal(const CursorPlace& from, int row, int column) {
  std::string out;
  if (row > from.row) AppendCursorDown(out, row - from.row);
  if (row < from.row) AppendCursorUp(out, from.row - row);
  return out + HorizontalMove(KnownColumn(from), column);
}

/// Down by CR LF pairs to column 1, then along the row. A line feed below the last row is never
/// sent: the target row is on the screen, so every line feed leaves a row above the last.
std::string LineFeedsThenHorizontal(const CursorPlace& from, int row, int column) {
  std::string out;
  for (int r = from.row; r < row; ++r) out += "\r\n";
  return out + HorizontalMove(1, column);
}

}  // namespace

std::string CheapestMove(const std::optional<CursorPlace>& from, int row, int column,
                         int terminalRows) {
  if (from && !from->wrapPending && from->row == row && from->column == column) return {};
  const std::string absolute = AbsoluteMove(row, column);
  if (!from) return absolute;
  const std::string vertical = VerticalThenHorizontal(*from, row, column);
  if (row <= from->row || row > terminalRows) return Shortest({vertical, absolute});
  return Shortest({vertical, LineFeedsThenHorizontal(*from, row, column), absolute});
}

}  // namespace dirweave
