/*
 * Paints windows on a fresh TextScreen and compares the resulting cells, colours, cursor, scroll
 * count and written-back record with fixed expectations. Window() supplies a filled, framed base
 * that tests alter field by field before calling DrawWindow. DrawWindow changes its record, so the
 * parameterised tests hand it a copy. The title controls the last stage: an empty one still writes
 * a line end and lets a shadow follow, while TooLongTitle() stops both and leaves the cursor where
 * the frame or fill put it. Tests that must tell kept cells from painted ones fill the screen with
 * a pattern first.
 */
#include "netlib/draw_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "errors/run_error.h"
#include "errors/testing/error_of.h"
#include "screen/testing/test_support.h"
#include "testing/case_name.h"

namespace dirweave {
namespace {

using test::Glyph;
using test::Glyphs;
using test::Repeated;

// The background is the high hex digit and the foreground the low one, so 14 on 1 gives 0x1E.
constexpr std::uint8_t kYellowOnBlue = 0x1E;
// The attribute expected on pattern cells that were not overpainted. The pattern's glyph on row r
// is 'A' + r, so a kept cell also shows which row it came from.
constexpr std::uint8_t kPattern = 0x25;

/// A single-line yellow-on-blue window with the given geometry, filled, without title or shadow.
WindowSpec Window(int top, int width, int bottom, int left) {
  WindowSpec window;
  // The casts let tests pass plain ints; the values have to fit in 16 bits. No correction happens
  // here, so 0 or 30 reaches DrawWindow as given.
  window.top = static_cast<std::int16_t>(top);
  window.width = static_cast<std::int16_t>(width);
  window.bottom = static_cast<std::int16_t>(bottom);
  window.left = static_cast<std::int16_t>(left);
  window.foreground = 14;
  window.background = 1;
  window.frameStyle = 1;
  window.fill = 1;
  // An empty title counts as fitting, so DrawWindow still moves to the title position and writes a
  // line end there.
  window.title = "";
  window.shadow = 0;
  window.shadowForeground = 8;
  window.shadowBackground = 8;
  return window;
}

/// The window of the form screen.
WindowSpec MainWindow() {
  WindowSpec window = Window(1, 79, 11, 1);
  // Background 9 yields the same attribute byte as background 1, which is why the frame test for
  // this window can expect kYellowOnBlue.
  window.background = 9;
  return window;
}

/// The window of the error report.
WindowSpec ErrorReportWindow() {
  WindowSpec window = Window(14, 79, 16, 1);
  window.background = 4;
  return window;
}

/// A title exactly as long as the window is wide, which is never written.
std::string TooLongTitle(const WindowSpec& window) {
  // The title must be strictly shorter than the width to be written, so equal length is the
  // smallest that is refused. The width is read before DrawWindow corrects it, so a window whose
  // width gets cut would still have a title that is too long.
  return std::string(static_cast<std::size_t>(window.width), 'T');
}

/// Counts the cells holding `glyph` anywhere on the screen.
int CountGlyph(const TextScreen& screen, int glyph) {
  // Scans all rows and columns, so a count of 0 proves that a glyph was drawn nowhere, and an
  // exact count rules out strays outside the cells a test checks one by one.
  int count = 0;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      if (screen.Cell(row, column).glyph == glyph) ++count;
    }
  }
  return count;
}

// The glyph fields are code page 437 numbers kept as ints, which avoids negative values where char
// is signed.
struct StyleCase {
  int frameStyle;
  int topLeft;
  int topRight;
  int bottomLeft;
  int bottomRight;
  int horizontal;
  int vertical;
};

class FrameStyleTest : public testing::TestWithParam<StyleCase> {};

TEST_P(FrameStyleTest, DrawsTheStylesGlyphsInTheWindowColours) {
  const StyleCase& style = GetParam();
  TextScreen screen;
  // Left 3 and width 10 put the right edge in column 13, with 9 cells between the corners. Top 2
  // and bottom 4 give interior rows 3 and 4 and a bottom edge on row 5.
  WindowSpec window = Window(2, 10, 4, 3);
  window.frameStyle = static_cast<std::int16_t>(style.frameStyle);
  window.title = TooLongTitle(window);
  DrawWindow(screen, window);

  EXPECT_EQ(Glyphs(screen, 2, 3, 13),
            Glyph(style.topLeft) + Repeated(9, style.horizontal) + Glyph(style.topRight));
  for (int row = 3; row <= 4; ++row) {
    EXPECT_EQ(Glyphs(screen, row, 3, 13),
              Glyph(style.vertical) + Repeated(9, ' ') + Glyph(style.vertical));
  }
  EXPECT_EQ(Glyphs(screen, 5, 3, 13),
            Glyph(style.bottomLeft) + Repeated(9, style.horizontal) + Glyph(style.bottomRight));
  for (int row = 2; row <= 5; ++row) {
    EXPECT_TRUE(test::AllAttributes(screen, row, 3, 13, kYellowOnBlue)) << "row " << row;
    // Columns 2 and 14 are the neighbours just outside the frame; still being default cells, they
    // show that no edge is one cell too long.
    EXPECT_EQ(screen.Cell(row, 2), ScreenCell{}) << "row " << row;
    EXPECT_EQ(screen.Cell(row, 14), ScreenCell{}) << "row " << row;
  }
  EXPECT_EQ(test::RowGlyphs(screen, 1), Repeated(80, ' '));
  EXPECT_EQ(test::RowGlyphs(screen, 6), Repeated(80, ' '));
}

INSTANTIATE_TEST_SUITE_P(Styles, FrameStyleTest,
                         testing::Values(StyleCase{0, 201, 187, 200, 188, 205, 186},
                                         StyleCase{1, 218, 191, 192, 217, 196, 179},
                                         StyleCase{2, 213, 184, 212, 190, 205, 179},
                                         StyleCase{3, 214, 183, 211, 189, 196, 186}),
                         test::NamedBy([](const StyleCase& c) {
                           return "style " + std::to_string(c.frameStyle);
                         }));

class NoFrameStyleTest : public testing::TestWithParam<int> {};

TEST_P(NoFrameStyleTest, WritesNeitherGlyphsNorLineEndsButStillMovesTheCursor) {
  TextScreen screen;
  test::FillWithPattern(screen);
  // Bottom 24 would make the side line ends scroll if a frame were drawn, so an unchanged pattern
  // and a scroll count of 0 prove that no line end was written.
  WindowSpec window = Window(20, 10, 24, 3);
  window.frameStyle = static_cast<std::int16_t>(GetParam());
  window.fill = 0;
  window.title = TooLongTitle(window);
  DrawWindow(screen, window);

  for (int row = 1; row <= TextScreen::kRows; ++row) {
    EXPECT_EQ(test::RowGlyphs(screen, row), Repeated(80, 'A' + row)) << "row " << row;
  }
  EXPECT_EQ(screen.ScrollCount(), 0);
  // The last move is to the bottom edge, row 24 + 1 and column 3, and nothing is written after it.
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 3);
}

// 4 is the first number past the last style, -1 checks the lower bound and 100 lies far outside.
INSTANTIATE_TEST_SUITE_P(OutsideTheStyles, NoFrameStyleTest, testing::Values(4, -1, 100),
                         test::NamedBy([](int style) { return "style " + std::to_string(style); }));

TEST(DrawWindowTest, NoFrameStillFillsAndWritesTheTitleAndShadow) {
  TextScreen screen;
  WindowSpec window = Window(5, 40, 9, 20);
  window.frameStyle = 4;
  window.title = "Hi";
  window.shadow = 1;
  DrawWindow(screen, window);

  // The frame cells in column 20 stay untouched, while the fill starts one column further right,
  // at 21.
  EXPECT_EQ(screen.Cell(5, 20), ScreenCell{});
  EXPECT_EQ(screen.Cell(6, 20), ScreenCell{});
  EXPECT_EQ(screen.Cell(6, 21), (ScreenCell{' ', kYellowOnBlue}));
  // The row is half of 5 + 9 + 1, 7.5 rounded to 8. The column is half of 40 + 2 * 20, which is
  // 40, less half of the length 2, giving 39.
  EXPECT_EQ(Glyphs(screen, 8, 39, 40), "Hi");
  // Five shades go down the right side, one for each of rows 6 to 10, and width + 1 = 41 go below.
  EXPECT_EQ(CountGlyph(screen, 176), 5 + 41);
}

TEST(DrawWindowTest, FillBlanksTheInteriorOverWhatWasThere) {
  TextScreen screen;
  test::FillWithPattern(screen);
  WindowSpec window = Window(3, 6, 5, 4);
  window.title = TooLongTitle(window);
  DrawWindow(screen, window);

  for (int row = 4; row <= 5; ++row) {
    // Column 3 and column 11 lie just outside the window, so they must keep the pattern letter of
    // their row, while the five interior cells turn blank.
    EXPECT_EQ(Glyphs(screen, row, 3, 11), Repeated(1, 'A' + row) + Glyph(179) + Repeated(5, ' ') +
                                              Glyph(179) + Repeated(1, 'A' + row));
    EXPECT_TRUE(test::AllAttributes(screen, row, 4, 10, kYellowOnBlue));
  }
  // The last fill row's line end leaves the cursor at the start of the bottom edge row.
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(DrawWindowTest, WithoutFillOrTitleTheCursorEndsAfterTheBottomRightCorner) {
  TextScreen screen;
  WindowSpec window = Window(3, 6, 5, 4);
  window.fill = 0;
  window.title = TooLongTitle(window);
  DrawWindow(screen, window);
  EXPECT_EQ(screen.CursorRow(), 6);
  // The corner stands in column 4 + 6 = 10 and is written without a line end, so the cursor rests
  // one cell to its right.
  EXPECT_EQ(screen.CursorColumn(), 11);
}

TEST(DrawWindowTest, WidthPastColumn80IsCutAndWrittenBack) {
  TextScreen screen;
  // 10 + 79 = 89 is past column 80, so the width becomes 80 - 10 = 70 and the right edge lands
  // exactly in column 80.
  WindowSpec window = Window(2, 79, 4, 10);
  DrawWindow(screen, window);

  EXPECT_EQ(window.width, 70);
  EXPECT_EQ(Glyphs(screen, 2, 10, 80), Glyph(218) + Repeated(69, 196) + Glyph(191));
  EXPECT_EQ(screen.Cell(3, 80).glyph, 179);
  EXPECT_EQ(Glyphs(screen, 5, 10, 80), Glyph(192) + Repeated(69, 196) + Glyph(217));
  EXPECT_EQ(screen.Cell(2, 9), ScreenCell{});
  EXPECT_EQ(test::RowGlyphs(screen, 6), Repeated(80, ' '));
}

TEST(DrawWindowTest, TopAndLeftZeroAreTakenAsOne) {
  TextScreen screen;
  // Left is raised to 1 before the width is tested against column 80; here 1 + 10 fits, so the
  // width stays 10.
  WindowSpec window = Window(0, 10, 3, 0);
  DrawWindow(screen, window);

  EXPECT_EQ(window.top, 1);
  EXPECT_EQ(window.left, 1);
  EXPECT_EQ(window.width, 10);
  EXPECT_EQ(window.bottom, 3);
  EXPECT_EQ(Glyphs(screen, 1, 1, 11), Glyph(218) + Repeated(9, 196) + Glyph(191));
  EXPECT_EQ(Glyphs(screen, 4, 1, 11), Glyph(192) + Repeated(9, 196) + Glyph(217));
}

TEST(DrawWindowTest, BottomAbove24IsTakenAs23) {
  TextScreen screen;
  // A bottom of 30 becomes 23, not 24. The last side line end is then on row 23 and the bottom
  // edge on row 24 has none, so nothing scrolls.
  WindowSpec window = Window(20, 10, 30, 1);
  window.fill = 0;
  window.title = TooLongTitle(window);
  DrawWindow(screen, window);

  EXPECT_EQ(window.bottom, 23);
  EXPECT_EQ(Glyphs(screen, 20, 1, 11), Glyph(218) + Repeated(9, 196) + Glyph(191));
  EXPECT_EQ(screen.Cell(23, 11).glyph, 179);
  EXPECT_EQ(Glyphs(screen, 24, 1, 11), Glyph(192) + Repeated(9, 196) + Glyph(217));
  EXPECT_EQ(test::RowGlyphs(screen, 25), Repeated(80, ' '));
  EXPECT_EQ(screen.ScrollCount(), 0);
}

TEST(DrawWindowTest, BottomOf24StaysAndTheSideLineEndsOnRow24Scroll) {
  TextScreen screen;
  test::FillWithPattern(screen);
  WindowSpec window = Window(20, 10, 24, 1);
  window.fill = 0;
  window.title = TooLongTitle(window);
  DrawWindow(screen, window);

  EXPECT_EQ(window.bottom, 24);
  // Row 24 has two sides, each with its own line end, and each of those scrolls once.
  EXPECT_EQ(screen.ScrollCount(), 2);
  // Everything drawn up to the left side of row 24 has moved up two rows.
  EXPECT_EQ(Glyphs(screen, 1, 1, 3), "DDD");
  // The top edge was drawn on row 20 and moved up two rows. The U beside it is the pattern letter
  // of row 20, 'A' + 20.
  EXPECT_EQ(Glyphs(screen, 18, 1, 12), Glyph(218) + Repeated(9, 196) + Glyph(191) + "U");
  for (int row = 19; row <= 21; ++row) {
    // These rows were 21 to 23 before the scrolls, so their letter is 'A' + row + 2, which is 'C'
    // + row.
    EXPECT_EQ(Glyphs(screen, row, 1, 11), Glyph(179) + Repeated(9, 'C' + row) + Glyph(179));
  }
  // This was row 24. Only its left side was drawn before the first scroll, so column 11 still
  // holds the pattern's Y.
  EXPECT_EQ(Glyphs(screen, 22, 1, 11), Glyph(179) + Repeated(10, 'Y'));
  // The right side of row 24 went onto the row the first scroll blanked, then moved up one.
  EXPECT_EQ(Glyphs(screen, 23, 1, 11), Repeated(10, ' ') + Glyph(179));
  EXPECT_TRUE(test::AllAttributes(screen, 23, 1, 80, kYellowOnBlue));
  EXPECT_EQ(test::RowGlyphs(screen, 24), Repeated(80, ' '));
  EXPECT_TRUE(test::AllAttributes(screen, 24, 1, 80, kYellowOnBlue));
  // Row 25 takes no part in the scrolling, so its own pattern letter Z remains beside the bottom
  // edge, which is drawn after both scrolls.
  EXPECT_EQ(Glyphs(screen, 25, 1, 12), Glyph(192) + Repeated(9, 196) + Glyph(217) + "Z");
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 12);
}

TEST(DrawWindowTest, LineEndAfterTheTopEdgeOnRow24Scrolls) {
  TextScreen screen;
  WindowSpec window = Window(24, 10, 23, 1);  // no interior rows: the bottom edge is row 24 too
  window.fill = 0;
  window.title = TooLongTitle(window);
  DrawWindow(screen, window);

  EXPECT_EQ(screen.ScrollCount(), 1);
  // The top edge is written on row 24 and its line end lifts it to row 23, so the bottom edge,
  // also aimed at row 24, does not overwrite it.
  EXPECT_EQ(Glyphs(screen, 23, 1, 11), Glyph(218) + Repeated(9, 196) + Glyph(191));
  EXPECT_EQ(Glyphs(screen, 24, 1, 11), Glyph(192) + Repeated(9, 196) + Glyph(217));
}

TEST(DrawWindowTest, MainWindowFrameCoversRows1To12) {
  TextScreen screen;
  WindowSpec window = MainWindow();
  DrawWindow(screen, window);

  // 1 + 79 is exactly 80, so the width is not cut and the frame spans the whole screen width.
  EXPECT_EQ(test::RowGlyphs(screen, 1), Glyph(218) + Repeated(78, 196) + Glyph(191));
  for (int row = 2; row <= 11; ++row) {
    EXPECT_EQ(test::RowGlyphs(screen, row), Glyph(179) + Repeated(78, ' ') + Glyph(179));
  }
  EXPECT_EQ(test::RowGlyphs(screen, 12), Glyph(192) + Repeated(78, 196) + Glyph(217));
  for (int row = 1; row <= 12; ++row) {
    EXPECT_TRUE(test::AllAttributes(screen, row, 1, 80, kYellowOnBlue)) << "row " << row;
  }
  EXPECT_EQ(test::RowGlyphs(screen, 13), Repeated(80, ' '));
  EXPECT_EQ(CountGlyph(screen, 176), 0);
}

// The record is stored by value, because each run needs its own unpainted window to start from.
struct EmptyTitleCase {
  WindowSpec window;
  int cursorRow;
};

class EmptyTitleTest : public testing::TestWithParam<EmptyTitleCase> {};

// With no text to write, the line end alone moves the cursor to column 1 of the row below the
// title row. For top 1 and bottom 11 the title row is 6.5 rounded to 6, so the cursor ends on 7;
// for 14 and 16 it is 15.5 rounded to 16, so it ends on 17.
TEST_P(EmptyTitleTest, LineEndAtTheTitlePositionLeavesTheCursorBelowTheCentre) {
  TextScreen screen;
  WindowSpec window = GetParam().window;
  DrawWindow(screen, window);
  EXPECT_EQ(screen.CursorRow(), GetParam().cursorRow);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(window.title, "");
}

// The name is chosen by index, so its order has to follow the order of the values.
INSTANTIATE_TEST_SUITE_P(ProgramWindows, EmptyTitleTest,
                         testing::Values(EmptyTitleCase{MainWindow(), 7},
                                         EmptyTitleCase{ErrorReportWindow(), 17}),
                         [](const testing::TestParamInfo<EmptyTitleCase>& tested) {
                           return std::string(tested.index == 0 ? "MainWindow"
                                                                : "ErrorReportWindow");
                         });

// The row and column are where the first title glyph is expected; the window's own title field is
// replaced by `title`.
struct TitleCase {
  WindowSpec window;
  std::string title;
  int row;
  int column;
};

class TitlePlacementTest : public testing::TestWithParam<TitleCase> {};

TEST_P(TitlePlacementTest, CentresTheTitleAndEmptiesItInTheRecord) {
  const TitleCase& example = GetParam();
  TextScreen screen;
  WindowSpec window = example.window;
  window.title = example.title;
  DrawWindow(screen, window);

  const int length = static_cast<int>(example.title.size());
  EXPECT_EQ(Glyphs(screen, example.row, example.column, example.column + length - 1),
            example.title);
  EXPECT_TRUE(test::AllAttributes(screen, example.row, example.column, example.column + length - 1,
                                  kYellowOnBlue));
  EXPECT_EQ(window.title, "");
  // No shadow is drawn in these cases, so the line end after the title is the last thing to move
  // the cursor.
  EXPECT_EQ(screen.CursorRow(), example.row + 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

// Halves round to the even number, separately for the window and for the title. With width 79 and
// left 1 the centre is 40.5, taken as 40; lengths 5, 4 and 3 take off 2, 2 and 2, so all start in
// column 38, while length 1 takes off 0 and starts in 40. Width 43 at left 20 gives 41.5, taken as
// 42, and "Hello" starts in 40. The 78-glyph title is the longest that fits width 79.
INSTANTIATE_TEST_SUITE_P(Examples, TitlePlacementTest,
                         testing::Values(TitleCase{Window(1, 79, 11, 1), "Title", 6, 38},
                                         TitleCase{Window(1, 79, 11, 1), "Titl", 6, 38},
                                         TitleCase{Window(1, 79, 11, 1), "Tit", 6, 38},
                                         TitleCase{Window(1, 79, 11, 1), "T", 6, 40},
                                         TitleCase{Window(1, 79, 11, 1), std::string(78, 'T'), 6,
                                                   1},
                                         TitleCase{Window(14, 79, 16, 1), "Title", 16, 38},
                                         TitleCase{Window(5, 40, 9, 20), "Hello", 8, 38},
                                         TitleCase{Window(5, 41, 9, 20), "Hello", 8, 38},
                                         TitleCase{Window(5, 43, 9, 20), "Hello", 8, 40},
                                         TitleCase{Window(2, 10, 4, 3), "abcdefghi", 4, 4}),
                         test::NamedBy([](const TitleCase& c) {
                           return c.title + " at column " + std::to_string(c.column);
                         }));

TEST(DrawWindowTest, TooLongTitleIsKeptAndSuppressesTheShadow) {
  // The lengths are 40, 41 and 70 against a width of 40: the exact limit, one past it and far past
  // it.
  for (int extra : {0, 1, 30}) {
    TextScreen screen;
    WindowSpec window = Window(5, 40, 9, 20);
    window.shadow = 1;
    window.title = std::string(static_cast<std::size_t>(40 + extra), 'L');
    const std::string title = window.title;
    DrawWindow(screen, window);

    EXPECT_EQ(window.title, title);
    EXPECT_EQ(CountGlyph(screen, 'L'), 0);
    EXPECT_EQ(CountGlyph(screen, 176), 0);
    // The fill was the last step to write, and its line end on row 9 leaves the cursor on row 10.
    EXPECT_EQ(screen.CursorRow(), 10);
    EXPECT_EQ(screen.CursorColumn(), 1);
  }
}

TEST(DrawWindowTest, ShadowLiesOneCellRightAndBelow) {
  TextScreen screen;
  WindowSpec window = Window(5, 40, 9, 20);
  window.shadow = 1;
  window.title = "Shady";
  DrawWindow(screen, window);

  const ScreenCell shade{176, 0x08};
  // The right-hand shades stand in column 20 + 40 + 1 = 61 and start one row below the top edge.
  for (int row = 6; row <= 10; ++row) EXPECT_EQ(screen.Cell(row, 61), shade) << "row " << row;
  for (int column = 21; column <= 61; ++column) {
    EXPECT_EQ(screen.Cell(11, column), shade) << "column " << column;
  }
  EXPECT_EQ(CountGlyph(screen, 176), 5 + 41);
  // The shade is shifted down and right, so it misses the cell beside the top edge and the one
  // under the left edge.
  EXPECT_EQ(screen.Cell(5, 61), ScreenCell{});
  EXPECT_EQ(screen.Cell(11, 20), ScreenCell{});
  EXPECT_EQ(screen.Cell(11, 62), ScreenCell{});
  EXPECT_EQ(screen.CursorRow(), 11);
  EXPECT_EQ(screen.CursorColumn(), 62);
  // The cursor is left after the last shade, but the shadow colours are not left in force.
  EXPECT_EQ(screen.Attribute(), 0x07);
}

// The shades below the window are single glyphs, each one its own write: a row of them that
// runs past column 80 wraps glyph by glyph instead of moving to the next row as a whole.
TEST(DrawWindowTest, ShadowRowWrapsShadeByShade) {
  TextScreen screen;
  // 10 + 70 is exactly 80, so the width is kept. A shade column would be at 81, outside the
  // screen, and raise an error before the row below could be tested.
  WindowSpec window = Window(5, 70, 4, 10);  // no interior rows: no shade column is written
  window.shadow = 1;
  DrawWindow(screen, window);

  const ScreenCell shade{176, 0x08};
  // The row holds 71 shades: 70 fill columns 11 to 80 and the last goes to column 1 of row 7.
  for (int column = 11; column <= 80; ++column) {
    EXPECT_EQ(screen.Cell(6, column), shade) << "column " << column;
  }
  EXPECT_EQ(screen.Cell(6, 10), ScreenCell{});
  EXPECT_EQ(screen.Cell(7, 1), shade);
  EXPECT_EQ(screen.Cell(7, 2), ScreenCell{});
  EXPECT_EQ(CountGlyph(screen, 176), 71);
  EXPECT_EQ(screen.CursorRow(), 7);
  EXPECT_EQ(screen.CursorColumn(), 2);
}

TEST(DrawWindowTest, ShadowOnlyWhenShadowIsOne) {
  // The empty title fits, so the shadow step is reached and the setting alone decides; values
  // other than 1 count as off, even nonzero ones.
  for (int shadow : {0, 2, -1}) {
    TextScreen screen;
    WindowSpec window = Window(5, 40, 9, 20);
    window.shadow = static_cast<std::int16_t>(shadow);
    DrawWindow(screen, window);
    EXPECT_EQ(CountGlyph(screen, 176), 0) << "shadow " << shadow;
  }
}

// The empty title fits and the shadow is asked for, so the width of 79 is the only reason none is
// drawn.
TEST(DrawWindowTest, FullWidthWindowNeverGetsAShadow) {
  TextScreen screen;
  WindowSpec window = MainWindow();
  window.shadow = 1;
  DrawWindow(screen, window);
  EXPECT_EQ(CountGlyph(screen, 176), 0);
  EXPECT_EQ(screen.CursorRow(), 7);
}

TEST(DrawWindowTest, ShadowInColumn81RaisesError5AndKeepsWhatWasDrawn) {
  TextScreen screen;
  WindowSpec window = Window(5, 79, 9, 10);  // cut to width 70, which may have a shadow
  window.shadow = 1;
  window.title = "Kept";
  // The width is compared with 79 after the cut, so 70 passes and the first shade aims at column
  // 10 + 70 + 1 = 81.
  EXPECT_EQ(test::ErrorOf([&] { DrawWindow(screen, window); }), 5);
  EXPECT_EQ(window.width, 70);
  // The title is written and emptied before the shadow starts, so a caller that catches the error
  // has already lost it from the record.
  EXPECT_EQ(window.title, "");
  EXPECT_EQ(Glyphs(screen, 5, 10, 80), Glyph(218) + Repeated(69, 196) + Glyph(191));
  EXPECT_EQ(Glyphs(screen, 10, 10, 80), Glyph(192) + Repeated(69, 196) + Glyph(217));
  EXPECT_EQ(Glyphs(screen, 8, 43, 46), "Kept");
  EXPECT_EQ(CountGlyph(screen, 176), 0);
  // The failed move leaves the cursor where the title's line end on row 8 had put it.
  EXPECT_EQ(screen.CursorRow(), 9);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(DrawWindowTest, SecondCallWithTheSameRecordWritesOnlyALineEndAtTheTitle) {
  TextScreen screen;
  WindowSpec window = Window(5, 40, 9, 20);
  window.shadow = 1;
  window.title = "Once";
  DrawWindow(screen, window);
  ASSERT_EQ(window.title, "");

  TextScreen second;
  test::FillWithPattern(second);
  // With the fill off, the pattern survives in the interior and would show anything written over
  // it at the title position.
  window.fill = 0;
  DrawWindow(second, window);
  EXPECT_EQ(Glyphs(second, 8, 38, 41), Repeated(4, 'A' + 8));
  EXPECT_TRUE(test::AllAttributes(second, 8, 21, 59, kPattern));
  // An emptied title still counts as fitting, so the shadow is drawn again on the second call.
  EXPECT_EQ(second.Cell(11, 30), (ScreenCell{176, 0x08}));
  EXPECT_EQ(second.Cell(7, 61), (ScreenCell{176, 0x08}));
}

TEST(DrawWindowTest, WithoutFillTheInteriorIsKeptAndTheTitleIsLightGreyOnBlack) {
  TextScreen screen;
  test::FillWithPattern(screen);
  WindowSpec window = Window(5, 40, 9, 20);
  window.fill = 0;
  window.title = "Grey";
  DrawWindow(screen, window);

  EXPECT_EQ(Glyphs(screen, 8, 38, 41), "Grey");
  // A fill of exactly 0 switches to 7 on 0 before the title, so only the title's cells lose the
  // window colours.
  EXPECT_TRUE(test::AllAttributes(screen, 8, 38, 41, 0x07));
  EXPECT_EQ(Glyphs(screen, 8, 21, 37), Repeated(17, 'A' + 8));
  EXPECT_TRUE(test::AllAttributes(screen, 8, 21, 37, kPattern));
  EXPECT_TRUE(test::AllAttributes(screen, 6, 21, 59, kPattern));
}

TEST(DrawWindowTest, FillOtherThanOneKeepsTheInteriorButTitleTakesTheWindowColours) {
  TextScreen screen;
  test::FillWithPattern(screen);
  WindowSpec window = Window(5, 40, 9, 20);
  // 2 is neither the 1 that blanks the interior nor the 0 that changes the title's colour, so both
  // steps are skipped.
  window.fill = 2;
  window.title = "Blue";
  DrawWindow(screen, window);

  EXPECT_EQ(Glyphs(screen, 8, 38, 41), "Blue");
  EXPECT_TRUE(test::AllAttributes(screen, 8, 38, 41, kYellowOnBlue));
  EXPECT_EQ(Glyphs(screen, 7, 21, 59), Repeated(39, 'A' + 7));
  EXPECT_TRUE(test::AllAttributes(screen, 7, 21, 59, kPattern));
}

class FinalColourTest : public testing::TestWithParam<WindowSpec> {};

TEST_P(FinalColourTest, EndsInLightGreyOnBlack) {
  TextScreen screen;
  // Starting from another colour keeps the check from passing merely because the screen began in 7
  // on 0.
  screen.SetColour(14, 4);
  WindowSpec window = GetParam();
  DrawWindow(screen, window);
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
  EXPECT_EQ(screen.Attribute(), 0x07);
}

WindowSpec Shadowed() {
  WindowSpec window = Window(5, 40, 9, 20);
  window.shadow = 1;
  // These differ from both the window colours and 7 on 0, so a missing reset after the shadow
  // would show.
  window.shadowForeground = 2;
  window.shadowBackground = 3;
  return window;
}

WindowSpec Unfilled() {
  WindowSpec window = Window(5, 40, 9, 20);
  // Here the title step itself already sets 7 on 0, before the final reset does so again.
  window.fill = 0;
  return window;
}

WindowSpec Untitled() {
  WindowSpec window = Window(5, 40, 9, 20);
  // Skips the title and shadow, so the window colours stay in force right up to the final reset.
  window.title = TooLongTitle(window);
  return window;
}

/// The names of the windows below, in their order.
std::string FinalColourCaseName(const testing::TestParamInfo<WindowSpec>& tested) {
  // A window added to the suite needs a name here at the same index, or the lookup reads past the
  // end of the array.
  const char* const names[] = {"MainWindow", "ErrorReportWindow", "Shadowed", "Unfilled",
                               "Untitled"};
  return names[tested.index];
}

INSTANTIATE_TEST_SUITE_P(Windows, FinalColourTest,
                         testing::Values(MainWindow(), ErrorReportWindow(), Shadowed(), Unfilled(),
                                         Untitled()),
                         FinalColourCaseName);

}  // namespace
}  // namespace dirweave
