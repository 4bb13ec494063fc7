#include "host/cursor_moves.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "host/escape_codes.h"
#include "host/testing/terminal_emulator.h"

namespace dirweave {
namespace {

TEST(CursorMoves, ShortestFormsForCommonMoves) {
  struct Case {
    std::optional<CursorPlace> from;
    int row;
    int column;
    std::string bytes;
  };
  const Case cases[] = {
      {std::nullopt, 1, 1, "\x1b[H"},
      {std::nullopt, 4, 30, "\x1b[4;30H"},
      {CursorPlace{4, 30, false}, 4, 30, ""},
      {CursorPlace{4, 30, false}, 4, 31, "\x1b[C"},
      {CursorPlace{4, 30, false}, 4, 28, "\b\b"},
      {CursorPlace{4, 30, false}, 4, 20, "\x1b[10D"},
      {CursorPlace{4, 30, false}, 4, 1, "\r"},
      {CursorPlace{4, 30, false}, 4, 2, "\x1b[2G"},
      {CursorPlace{4, 30, false}, 4, 3, "\x1b[3G"},
      {CursorPlace{4, 5, false}, 4, 3, "\b\b"},
      {CursorPlace{4, 30, false}, 5, 1, "\r\n"},
      {CursorPlace{4, 80, true}, 5, 1, "\r\n"},
      {CursorPlace{4, 80, true}, 4, 1, "\r"},
      {CursorPlace{4, 80, true}, 4, 80, "\x1b[80G"},
      {CursorPlace{4, 80, true}, 4, 79, "\x1b[79G"},
      {CursorPlace{4, 80, true}, 6, 80, "\x1b[6;80H"},
      {CursorPlace{4, 80, true}, 3, 1, "\x1b[A\r"},
      {CursorPlace{4, 30, false}, 5, 30, "\x1b[B"},
      {CursorPlace{12, 5, false}, 4, 30, "\x1b[4;30H"},
      {CursorPlace{24, 5, false}, 25, 1, "\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheapestMove(c.from, c.row, c.column, 25), c.bytes)
        << c.row << "," << c.column << " from "
        << (c.from ? std::to_string(c.from->row) + "," + std::to_string(c.from->column) : "?");
  }
}

/// Puts the emulated cursor at `place`, with a pending wrap made by writing the last column.
void Reach(test::TerminalEmulator& terminal, const CursorPlace& place) {
  std::string out;
  if (place.wrapPending) {
    AppendCursorPosition(out, place.row, place.column);
    out += 'x';
  } else {
    AppendCursorPosition(out, place.row, place.column);
  }
  terminal.Feed(out);
}

TEST(CursorMoves, EveryMoveArrivesWithoutScrollingOrBareLineFeeds) {
  std::mt19937 random(437);
  for (const int columns : {80, 60}) {
    const int rows = columns == 80 ? 25 : 20;
    std::uniform_int_distribution<int> row(1, rows);
    std::uniform_int_distribution<int> column(1, columns);
    for (int i = 0; i < 3000; ++i) {
      const bool pending = i % 5 == 0;
      const CursorPlace from{row(random), pending ? columns : column(random), pending};
      const int toRow = row(random);
      const int toColumn = column(random);
      test::TerminalEmulator terminal(rows, columns);
      Reach(terminal, from);
      const std::string move = CheapestMove(from, toRow, toColumn, rows);
      for (std::size_t at = move.find('\n'); at != std::string::npos;
           at = move.find('\n', at + 1)) {
        ASSERT_TRUE(at > 0 && move[at - 1] == '\r') << testing::PrintToString(move);
      }
      terminal.Feed(move);
      ASSERT_EQ(terminal.CursorRow(), toRow) << testing::PrintToString(move);
      ASSERT_EQ(terminal.CursorColumn(), toColumn) << testing::PrintToString(move);
      ASSERT_EQ(terminal.Scrolls(), 0);
      ASSERT_TRUE(terminal.Unknown().empty());
      // From a known place a move is never longer than the absolute one.
      std::string absolute;
      AppendCursorPosition(absolute, toRow, toColumn);
      ASSERT_LE(move.size(), absolute.size());
    }
  }
}

}  // namespace
}  // namespace dirweave
