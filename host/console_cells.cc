// Screen cells as console cells, and the runs of cells that bring a console window up to date.

#include "host/console_cells.h"

#include <algorithm>

#include "chars/cp437.h"

namespace dirweave {

namespace {

constexpr std::uint8_t kRestingColours = 0x07;
constexpr std::uint8_t kColourBits = 0x7F;

std::size_t IndexOf(int row, int column) {
  return static_cast<std::size_t>((row - 1) * TextScreen::kColumns + (column - 1));
}

}  // namespace

std::uint16_t ConsoleAttributesOf(std::uint8_t attribute) {
  return static_cast<std::uint16_t>(attribute & kColourBits);
}

ConsoleCell ConsoleCellOf(const ScreenCell& cell) {
  return ConsoleCell{static_cast<char16_t>(Cp437ToUnicode(cell.glyph)),
                     ConsoleAttributesOf(cell.attribute)};
}

int ConsoleCursorSize(CursorShape shape) { return shape == CursorShape::kBlock ? 50 : 25; }

ConsoleFrame::ConsoleFrame(ConsoleWindow window) { Place(window); }

std::vector<CellRun> ConsoleFrame::Runs(const TextScreen& screen) {
  if (!shown_) return Repaint(screen);
  std::vector<CellRun> runs;
  for (int row = 1; row <= VisibleRows(); ++row) {
    if (std::optional<CellRun> run = ChangedRun(screen, row)) {
      for (std::size_t at = 0; at < run->cells.size(); ++at) {
        const int column = run->start.column - window_.left + 1 + static_cast<int>(at);
        (*shown_)[IndexOf(row, column)] = run->cells[at];
      }
      runs.push_back(std::move(*run));
    }
  }
  return runs;
}

ConsolePosition ConsoleFrame::CursorPosition(const TextScreen& screen) const {
  const int row = std::min(screen.CursorRow(), VisibleRows());
  const int column = std::min(screen.CursorColumn(), VisibleColumns());
  return ConsolePosition{window_.left + column - 1, window_.top + row - 1};
}

void ConsoleFrame::Place(ConsoleWindow window) {
  window.columns = std::max(window.columns, 1);
  window.rows = std::max(window.rows, 1);
  window_ = window;
  shown_.reset();
}

std::vector<CellRun> ConsoleFrame::Repaint(const TextScreen& screen) {
  shown_.emplace();
  const ConsoleCell resting = ConsoleCellOf(ScreenCell{32, kRestingColours});
  std::vector<CellRun> runs;
  for (int row = 1; row <= window_.rows; ++row) {
    CellRun run{ConsolePosition{window_.left, window_.top + row - 1},
                std::vector<ConsoleCell>(static_cast<std::size_t>(window_.columns), resting)};
    if (row <= VisibleRows()) {
      for (int column = 1; column <= VisibleColumns(); ++column) {
        const ConsoleCell cell = ConsoleCellOf(screen.Cell(row, column));
        run.cells[static_cast<std::size_t>(column - 1)] = cell;
        (*shown_)[IndexOf(row, column)] = cell;
      }
    }
    runs.push_back(std::move(run));
  }
  return runs;
}

std::optional<CellRun> ConsoleFrame::ChangedRun(const TextScreen& screen, int row) const {
  int first = 0;
  int last = 0;
  for (int column = 1; column <= VisibleColumns(); ++column) {
    if (ConsoleCellOf(screen.Cell(row, column)) == (*shown_)[IndexOf(row, column)]) continue;
    if (first == 0) first = column;
    last = column;
  }
  if (first == 0) return std::nullopt;
  CellRun run{ConsolePosition{window_.left + first - 1, window_.top + row - 1}, {}};
  for (int column = first; column <= last; ++column) {
    run.cells.push_back(ConsoleCellOf(screen.Cell(row, column)));
  }
  return run;
}

int ConsoleFrame::VisibleRows() const { return std::min(TextScreen::kRows, window_.rows); }

int ConsoleFrame::VisibleColumns() const { return std::min(TextScreen::kColumns, window_.columns); }

}  // namespace dirweave
