// Tests of the console cells, attributes and window placement, on every platform.

#include "host/console_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/main_screen.h"

namespace dirweave {
namespace {

constexpr ConsoleWindow kExact{0, 0, 80, 25};

/// The cells of `runs` laid on an empty buffer of `columns` x `rows` cells.
std::vector<std::vector<ConsoleCell>> Apply(const std::vector<CellRun>& runs, int columns,
                                            int rows) {
  std::vector<std::vector<ConsoleCell>> buffer(
      static_cast<std::size_t>(rows),
      std::vector<ConsoleCell>(static_cast<std::size_t>(columns), ConsoleCell{u'?', 0xFF}));
  for (const CellRun& run : runs) {
    for (std::size_t at = 0; at < run.cells.size(); ++at) {
      buffer.at(static_cast<std::size_t>(run.start.row))
          .at(static_cast<std::size_t>(run.start.column) + at) = run.cells[at];
    }
  }
  return buffer;
}

/// The cell at row and column (from 1) of a buffer that Apply made.
const ConsoleCell& At(const std::vector<std::vector<ConsoleCell>>& buffer, int row, int column) {
  return buffer.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
}

TextScreen Form() {
  TextScreen screen;
  MainScreen(screen, "1.0S");
  return screen;
}

TEST(ConsoleCells, AttributesKeepThePcColoursAndDropBlink) {
  EXPECT_EQ(ConsoleAttributesOf(0x07), 0x07);
  EXPECT_EQ(ConsoleAttributesOf(0x1E), 0x1E);  // yellow on blue
  EXPECT_EQ(ConsoleAttributesOf(0x74), 0x74);  // red on light grey
  EXPECT_EQ(ConsoleAttributesOf(0x08), 0x08);  // dark grey: the bright bit stays
  EXPECT_EQ(ConsoleAttributesOf(0x9E), 0x1E);  // blinking yellow on blue: no bright background
}

TEST(ConsoleCells, GlyphsAreTheirUnicodeCharacters) {
  struct Case {
    std::uint8_t glyph;
    char16_t character;
  };
  for (const Case c : {Case{65, u'A'}, Case{218, u'┌'}, Case{196, u'─'}, Case{130, u'é'},
                       Case{1, u'☺'}, Case{127, u'⌂'}, Case{0, u' '}, Case{255, u'\u00A0'}}) {
    EXPECT_EQ(ConsoleCellOf(ScreenCell{c.glyph, 0x1E}), (ConsoleCell{c.character, 0x1E}))
        << int(c.glyph);
  }
}

TEST(ConsoleCells, CursorSizesOfTheTwoShapes) {
  EXPECT_LT(ConsoleCursorSize(CursorShape::kUnderline), ConsoleCursorSize(CursorShape::kBlock));
  EXPECT_EQ(ConsoleCursorSize(CursorShape::kBlock), 50);
}

TEST(ConsoleCells, FirstPictureCoversTheWholeWindowAndThenNothingIsSentAgain) {
  ConsoleFrame frame({0, 0, 100, 30});
  const TextScreen form = Form();
  const auto buffer = Apply(frame.Runs(form), 100, 30);
  for (int row = 1; row <= 30; ++row) {
    for (int column = 1; column <= 100; ++column) {
      const bool model = row <= 25 && column <= 80;
      const ConsoleCell expected =
          model ? ConsoleCellOf(form.Cell(row, column)) : ConsoleCell{u' ', 0x07};
      ASSERT_EQ(At(buffer, row, column), expected) << row << "," << column;
    }
  }
  EXPECT_TRUE(frame.Runs(form).empty());
}

TEST(ConsoleCells, TheFormSitsAtTheTopLeftOfAScrolledWindow) {
  // A buffer of 120 x 9001 scrolled down to row 4000, with its window 2 columns in.
  ConsoleFrame frame({2, 4000, 90, 40});
  const TextScreen form = Form();
  const std::vector<CellRun> runs = frame.Runs(form);
  ASSERT_EQ(runs.size(), 40u);
  EXPECT_EQ(runs.front().start, (ConsolePosition{2, 4000}));
  EXPECT_EQ(runs.front().cells.front(), (ConsoleCell{u'┌', 0x1E}));
  EXPECT_EQ(runs.back().start, (ConsolePosition{2, 4039}));
  for (const CellRun& run : runs) EXPECT_EQ(run.cells.size(), 90u);
}

TEST(ConsoleCells, ASmallWindowShowsWhatFits) {
  ConsoleFrame frame({0, 0, 60, 20});
  TextScreen screen = Form();
  const std::vector<CellRun> runs = frame.Runs(screen);
  ASSERT_EQ(runs.size(), 20u);
  EXPECT_EQ(runs[0].cells.size(), 60u);
  EXPECT_EQ(runs[0].cells.back(), (ConsoleCell{u'─', 0x1E}));
  // Changes beyond the window's edges send nothing.
  screen.MoveCursor(4, 70);
  screen.WriteText("hidden");
  screen.MoveCursor(22, 1);
  screen.WriteText("below");
  EXPECT_TRUE(frame.Runs(screen).empty());
  screen.MoveCursor(25, 80);
  EXPECT_EQ(frame.CursorPosition(screen), (ConsolePosition{59, 19}));
}

TEST(ConsoleCells, OnlyChangedCellsAreWrittenOneRunPerRow) {
  ConsoleFrame frame({5, 100, 80, 25});
  TextScreen screen = Form();
  frame.Runs(screen);
  screen.MoveCursor(4, 30);
  screen.WriteText("a b");
  screen.MoveCursor(5, 31);
  screen.WriteText("x");
  // The blank of "a b" stays a blank but the first and last cells change: one run of three.
  const std::vector<CellRun> runs = frame.Runs(screen);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].start, (ConsolePosition{5 + 29, 103}));
  EXPECT_EQ(runs[0].cells, (std::vector<ConsoleCell>{{u'a', 0x1E}, {u' ', 0x1E}, {u'b', 0x1E}}));
  EXPECT_EQ(runs[1].start, (ConsolePosition{5 + 30, 104}));
  EXPECT_EQ(runs[1].cells, (std::vector<ConsoleCell>{{u'x', 0x1E}}));
  EXPECT_TRUE(frame.Runs(screen).empty());
}

TEST(ConsoleCells, AColourChangeAloneIsAChange) {
  ConsoleFrame frame(kExact);
  TextScreen screen;
  frame.Runs(screen);
  screen.SetColour(7, 4);
  screen.MoveCursor(25, 80);
  screen.WriteText(" ");
  const std::vector<CellRun> runs = frame.Runs(screen);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].start, (ConsolePosition{79, 24}));
  EXPECT_EQ(runs[0].cells, (std::vector<ConsoleCell>{{u' ', 0x47}}));
}

TEST(ConsoleCells, PlacingTheWindowAgainRepaintsIt) {
  ConsoleFrame frame(kExact);
  const TextScreen form = Form();
  frame.Runs(form);
  frame.Place({0, 10, 80, 25});
  const std::vector<CellRun> runs = frame.Runs(form);
  ASSERT_EQ(runs.size(), 25u);
  EXPECT_EQ(runs[0].start, (ConsolePosition{0, 10}));
  EXPECT_EQ(At(Apply(runs, 80, 35), 11, 1), (ConsoleCell{u'┌', 0x1E}));
}

TEST(ConsoleCells, CursorAtTheModelsCursorWithColumn81InColumn80) {
  ConsoleFrame frame({3, 50, 100, 30});
  TextScreen screen;
  screen.MoveCursor(4, 30);
  EXPECT_EQ(frame.CursorPosition(screen), (ConsolePosition{3 + 29, 53}));
  screen.MoveCursor(2, 1);
  screen.WriteText(std::string(80, 'x'));
  ASSERT_EQ(screen.CursorColumn(), 81);
  EXPECT_EQ(frame.CursorPosition(screen), (ConsolePosition{3 + 79, 51}));
}

}  // namespace
}  // namespace dirweave
