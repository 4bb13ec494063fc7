#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "errors/run_error.h"
#include "errors/testing/error_of.h"
#include "screen/testing/test_support.h"
#include "testing/case_name.h"

namespace dirweave {
namespace {

using test::Glyphs;
using test::RowGlyphs;

const std::string k80Glyphs = std::string(40, 'a') + std::string(40, 'b');

using test::ErrorOf;

TEST(TextScreenTest, StartsBlankLightGreyOnBlackWithCursorHome) {
  TextScreen screen;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    EXPECT_EQ(RowGlyphs(screen, row), std::string(80, ' '));
    EXPECT_TRUE(test::AllAttributes(screen, row, 1, 80, 0x07));
  }
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
  EXPECT_EQ(screen.Attribute(), 0x07);
}

TEST(TextScreenTest, EightyGlyphsLeaveTheCursorAtColumn81OfTheSameRow) {
  TextScreen screen;
  screen.MoveCursor(3, 1);
  screen.WriteText(k80Glyphs);
  EXPECT_EQ(RowGlyphs(screen, 3), k80Glyphs);
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorColumn(), 81);
  EXPECT_EQ(RowGlyphs(screen, 4), std::string(80, ' '));
}

TEST(TextScreenTest, GlyphAfterColumn81GoesToColumn1OfTheNextRow) {
  TextScreen screen;
  screen.MoveCursor(3, 1);
  screen.WriteText(k80Glyphs);
  screen.WriteText("x");
  EXPECT_EQ(screen.Cell(4, 1).glyph, 'x');
  EXPECT_EQ(Glyphs(screen, 4, 2, 80), std::string(79, ' '));
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorColumn(), 2);
}

TEST(TextScreenTest, WriteLineOfEightyGlyphsGoesOneRowDownNotTwo) {
  TextScreen screen;
  screen.MoveCursor(3, 1);
  screen.WriteLine(k80Glyphs);
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(RowGlyphs(screen, 4), std::string(80, ' '));
}

TEST(TextScreenTest, TextThatDoesNotFitStartsOnTheNextRow) {
  TextScreen screen;
  screen.MoveCursor(5, 75);
  screen.WriteText("0123456789");
  EXPECT_EQ(Glyphs(screen, 5, 75, 80), std::string(6, ' '));
  EXPECT_EQ(Glyphs(screen, 6, 1, 10), "0123456789");
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_EQ(screen.CursorColumn(), 11);
}

TEST(TextScreenTest, TextThatExactlyFitsEndsInColumn80) {
  TextScreen screen;
  screen.MoveCursor(5, 75);
  screen.WriteText("012345");
  EXPECT_EQ(Glyphs(screen, 5, 75, 80), "012345");
  EXPECT_EQ(RowGlyphs(screen, 6), std::string(80, ' '));
  EXPECT_EQ(screen.CursorRow(), 5);
  EXPECT_EQ(screen.CursorColumn(), 81);
}

TEST(TextScreenTest, TextLongerThanARowFromColumn1WrapsAfterColumn80) {
  TextScreen screen;
  screen.MoveCursor(2, 1);
  screen.WriteText(k80Glyphs + "cde");
  EXPECT_EQ(RowGlyphs(screen, 1), std::string(80, ' '));
  EXPECT_EQ(RowGlyphs(screen, 2), k80Glyphs);
  EXPECT_EQ(Glyphs(screen, 3, 1, 4), "cde ");
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorColumn(), 4);
}

TEST(TextScreenTest, TextLongerThanARowFromAnotherColumnStartsOnTheNextRow) {
  TextScreen screen;
  screen.MoveCursor(2, 2);
  screen.WriteText(k80Glyphs + "c");
  EXPECT_EQ(RowGlyphs(screen, 2), std::string(80, ' '));
  EXPECT_EQ(RowGlyphs(screen, 3), k80Glyphs);
  EXPECT_EQ(screen.Cell(4, 1).glyph, 'c');
}

TEST(TextScreenTest, EmptyTextChangesNothing) {
  TextScreen screen;
  screen.MoveCursor(7, 80);
  screen.WriteText("z");  // cursor now at column 81
  screen.WriteText("");
  EXPECT_EQ(screen.CursorRow(), 7);
  EXPECT_EQ(screen.CursorColumn(), 81);
  EXPECT_EQ(RowGlyphs(screen, 8), std::string(80, ' '));
  EXPECT_EQ(screen.ScrollCount(), 0);
}

TEST(TextScreenTest, WriteLineOfEmptyTextIsABareLineEnd) {
  TextScreen screen;
  screen.MoveCursor(7, 30);
  screen.WriteLine("");
  EXPECT_EQ(screen.CursorRow(), 8);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(RowGlyphs(screen, 7), std::string(80, ' '));
}

TEST(TextScreenTest, BytesAreStoredAsGlyphsInTheCurrentAttribute) {
  TextScreen screen;
  screen.SetColour(14, 4);
  screen.MoveCursor(1, 1);
  screen.WriteText("\x01\x1f\xb0\xff");
  EXPECT_EQ(screen.Cell(1, 1), (ScreenCell{1, 0x4E}));
  EXPECT_EQ(screen.Cell(1, 2), (ScreenCell{31, 0x4E}));
  EXPECT_EQ(screen.Cell(1, 3), (ScreenCell{176, 0x4E}));
  EXPECT_EQ(screen.Cell(1, 4), (ScreenCell{255, 0x4E}));
  EXPECT_EQ(screen.Cell(1, 5), (ScreenCell{32, 0x07}));
}

/// Writes a distinct letter into column 1 of every row and returns the screen.
TextScreen LetteredRows() {
  TextScreen screen;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    screen.MoveCursor(row, 1);
    screen.WriteText(std::string(1, static_cast<char>('A' + row - 1)));
  }
  return screen;
}

class ScrollingRowTest : public testing::TestWithParam<int> {};

TEST_P(ScrollingRowTest, LineEndScrollsRows1To24AndLeavesRow25) {
  TextScreen screen = LetteredRows();
  screen.SetColour(14, 1);
  screen.MoveCursor(GetParam(), 40);
  screen.WriteLine("");
  EXPECT_EQ(screen.ScrollCount(), 1);
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.CursorColumn(), 1);
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(screen.Cell(row, 1), (ScreenCell{static_cast<std::uint8_t>('A' + row), 0x07}))
        << "row " << row;
  }
  EXPECT_EQ(RowGlyphs(screen, 24), std::string(80, ' '));
  EXPECT_TRUE(test::AllAttributes(screen, 24, 1, 80, 0x1E));
  EXPECT_EQ(screen.Cell(25, 1), (ScreenCell{'Y', 0x07}));
}

INSTANTIATE_TEST_SUITE_P(LastRows, ScrollingRowTest, testing::Values(24, 25),
                         test::NamedBy([](int row) { return "row " + std::to_string(row); }));

TEST(TextScreenTest, WrapOnRow25ScrollsAndContinuesOnRow24) {
  TextScreen screen = LetteredRows();
  screen.MoveCursor(25, 80);
  screen.WriteText("p");
  screen.WriteText("q");
  EXPECT_EQ(screen.Cell(25, 80).glyph, 'p');
  EXPECT_EQ(screen.Cell(25, 1).glyph, 'Y');
  EXPECT_EQ(screen.Cell(24, 1).glyph, 'q');
  EXPECT_EQ(screen.Cell(23, 1).glyph, 'X');
  EXPECT_EQ(screen.ScrollCount(), 1);
}

TEST(TextScreenTest, LineEndOnRows1To23MovesDownWithoutScrolling) {
  TextScreen screen = LetteredRows();
  screen.MoveCursor(23, 5);
  screen.WriteLine("");
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.ScrollCount(), 0);
  EXPECT_EQ(screen.Cell(1, 1).glyph, 'A');
}

struct NumberCase {
  std::int16_t number;
  std::string text;
};

class WriteNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(WriteNumberTest, WritesSignDigitsAndOneTrailingBlank) {
  TextScreen screen;
  screen.MoveCursor(4, 10);
  screen.WriteText("[");
  screen.WriteNumber(GetParam().number);
  screen.WriteText("]");
  const std::string expected = "[" + GetParam().text + "]";
  const int last = 10 + static_cast<int>(expected.size()) - 1;
  EXPECT_EQ(Glyphs(screen, 4, 10, last), expected);
  EXPECT_EQ(screen.CursorColumn(), last + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, WriteNumberTest,
    testing::Values(NumberCase{53, " 53 "}, NumberCase{5, " 5 "}, NumberCase{-7, "-7 "},
                    NumberCase{0, " 0 "}, NumberCase{-32768, "-32768 "},
                    NumberCase{32767, " 32767 "}),
    test::NamedBy([](const NumberCase& c) { return std::to_string(c.number); }));

TEST(TextScreenTest, NumberIsOneItemForTheFitTest) {
  TextScreen screen;
  screen.MoveCursor(4, 77);
  screen.WriteNumber(53);  // four characters, four cells left: fits
  EXPECT_EQ(Glyphs(screen, 4, 77, 80), " 53 ");
  screen.MoveCursor(6, 78);
  screen.WriteNumber(53);  // four characters, three cells left: moved whole
  EXPECT_EQ(Glyphs(screen, 6, 78, 80), "   ");
  EXPECT_EQ(Glyphs(screen, 7, 1, 4), " 53 ");
}

TEST(TextScreenTest, ErrorCodeLinePutsOneBlankEachSideOfTheDigits) {
  TextScreen screen;
  screen.MoveCursor(15, 25);
  screen.WriteText("Error code [");
  screen.WriteNumber(53);
  screen.WriteLine("] has occored");
  EXPECT_EQ(Glyphs(screen, 15, 25, 53), "Error code [ 53 ] has occored");
  EXPECT_EQ(screen.CursorRow(), 16);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

struct ColourCase {
  int foreground;
  int background;
  std::uint8_t attribute;
};

/// "14 on 1": the colour pair of a case, to name it by.
std::string ColourPair(const ColourCase& c) {
  return std::to_string(c.foreground) + " on " + std::to_string(c.background);
}

class SetColourTest : public testing::TestWithParam<ColourCase> {};

TEST_P(SetColourTest, MakesTheAttributeForNewCellsOnly) {
  TextScreen screen;
  screen.WriteText("o");
  screen.SetColour(GetParam().foreground, GetParam().background);
  screen.WriteText("n");
  EXPECT_EQ(screen.Foreground(), GetParam().foreground);
  EXPECT_EQ(screen.Background(), GetParam().background);
  EXPECT_EQ(screen.Attribute(), GetParam().attribute);
  EXPECT_EQ(screen.Cell(1, 1), (ScreenCell{'o', 0x07}));
  EXPECT_EQ(screen.Cell(1, 2), (ScreenCell{'n', GetParam().attribute}));
}

INSTANTIATE_TEST_SUITE_P(Pairs, SetColourTest,
                         testing::Values(ColourCase{7, 0, 0x07}, ColourCase{14, 1, 0x1E},
                                         ColourCase{14, 9, 0x1E}, ColourCase{14, 4, 0x4E},
                                         ColourCase{4, 7, 0x74}, ColourCase{8, 8, 0x08},
                                         ColourCase{16, 0, 0x80}, ColourCase{30, 1, 0x9E},
                                         ColourCase{31, 15, 0xFF}, ColourCase{0, 15, 0x70},
                                         ColourCase{15, 7, 0x7F}),
                         test::NamedBy([](const ColourCase& c) { return ColourPair(c); }));

TEST(TextScreenTest, MoveCursorAcceptsEveryCorner) {
  TextScreen screen;
  for (auto [row, column] : {std::pair{25, 1}, std::pair{1, 80}, std::pair{25, 80}}) {
    screen.MoveCursor(row, column);
    EXPECT_EQ(screen.CursorRow(), row);
    EXPECT_EQ(screen.CursorColumn(), column);
  }
}

struct PositionCase {
  int row;
  int column;
};

class RejectedPositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(RejectedPositionTest, RaisesError5AndKeepsTheCursor) {
  TextScreen screen;
  screen.MoveCursor(12, 34);
  EXPECT_EQ(ErrorOf([&] { screen.MoveCursor(GetParam().row, GetParam().column); }), 5);
  EXPECT_EQ(screen.CursorRow(), 12);
  EXPECT_EQ(screen.CursorColumn(), 34);
}

INSTANTIATE_TEST_SUITE_P(OutsideTheScreen, RejectedPositionTest,
                         testing::Values(PositionCase{0, 1}, PositionCase{26, 1},
                                         PositionCase{1, 0}, PositionCase{1, 81},
                                         PositionCase{-1, 5}, PositionCase{5, -32768}),
                         test::NamedBy([](const PositionCase& c) {
                           return "row " + std::to_string(c.row) + " column " +
                                  std::to_string(c.column);
                         }));

class RejectedColourTest : public testing::TestWithParam<ColourCase> {};

TEST_P(RejectedColourTest, RaisesError5AndKeepsTheColour) {
  TextScreen screen;
  screen.SetColour(14, 4);
  EXPECT_EQ(ErrorOf([&] { screen.SetColour(GetParam().foreground, GetParam().background); }), 5);
  EXPECT_EQ(screen.Foreground(), 14);
  EXPECT_EQ(screen.Background(), 4);
  EXPECT_EQ(screen.Attribute(), 0x4E);
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, RejectedColourTest,
                         testing::Values(ColourCase{32, 0, 0}, ColourCase{-1, 0, 0},
                                         ColourCase{7, 16, 0}, ColourCase{7, -1, 0}),
                         test::NamedBy([](const ColourCase& c) { return ColourPair(c); }));

TEST(TextScreenTest, ClearScreenFillsAll25RowsInTheCurrentColour) {
  TextScreen screen = LetteredRows();
  screen.SetColour(14, 4);
  screen.ClearScreen();
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    EXPECT_EQ(RowGlyphs(screen, row), std::string(80, ' ')) << "row " << row;
    EXPECT_TRUE(test::AllAttributes(screen, row, 1, 80, 0x4E)) << "row " << row;
  }
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.Attribute(), 0x4E);
  EXPECT_EQ(screen.ScrollCount(), 0);
}

}  // namespace
}  // namespace dirweave
