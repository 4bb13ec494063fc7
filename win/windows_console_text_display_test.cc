// Tests of the final screen written into a console (Windows, in a real console).

#include "win/windows_console_text_display.h"

#include <gtest/gtest.h>

#include <string>

#include "host/screen_text.h"
#include "host/testing/answered_form.h"
#include "screen/main_screen.h"
#include "win/console/testing/console_buffer.h"

namespace dirweave {
namespace {

using test::ConsoleBuffer;

/// The form answered with a listing name that holds a character beyond ASCII.
TextScreen AnsweredForm() { return test::AnsweredForm("upl\x82\x61\x64s.lst"); }

/// The characters of `buffer`'s row `row` (from 0), `count` of them from the left edge.
std::u16string RowOf(const ConsoleBuffer& buffer, int row, int count) {
  std::u16string text;
  for (int column = 0; column < count; ++column) text += buffer.CellAt(column, row).character;
  return text;
}

void PlaceCursor(const ConsoleBuffer& buffer, int column, int row) {
  SetConsoleCursorPosition(buffer.handle(),
                           COORD{static_cast<SHORT>(column), static_cast<SHORT>(row)});
}

/// Expects the screen's 25 rows on the buffer's rows from `top` on, each from the left edge.
void ExpectRowsFrom(const ConsoleBuffer& buffer, const TextScreen& screen, int top) {
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    const std::u16string expected = ScreenRowAsUtf16(screen, row);
    EXPECT_EQ(RowOf(buffer, top + row - 1, static_cast<int>(expected.size())), expected)
        << "row " << row;
  }
}

struct ConsoleCase {
  const char* what;
  int columns;
  int cursorColumn;  ///< where the cursor stands on row 2 before the screen is written
  int firstRow;      ///< the buffer row on which the screen's first row is expected
};

TEST(WindowsConsoleTextDisplay, TheFinalScreenIsItsCharactersOneRowOfTheConsoleEach) {
  const ConsoleCase cases[] = {
      {"a wide console", 120, 0, 2},
      {"rows as wide as the console: no empty row after them", 80, 0, 2},
      {"a cursor inside a row: the screen starts on the next", 120, 7, 3},
  };
  const TextScreen form = AnsweredForm();
  for (const ConsoleCase& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleBuffer buffer(c.columns, 60);
    PlaceCursor(buffer, c.cursorColumn, 2);
    WindowsConsoleTextDisplay display(buffer.handle());
    display.Show(form, CursorShape::kUnderline);
    display.Bell();
    EXPECT_EQ(buffer.CursorPosition(), (ConsolePosition{c.cursorColumn, 2})) << "shown early";
    display.GiveBack(form);
    ExpectRowsFrom(buffer, form, c.firstRow);
    EXPECT_EQ(RowOf(buffer, c.firstRow, 3), u"\u250C\u2500\u2500");
    EXPECT_EQ(buffer.CursorPosition(), (ConsolePosition{0, c.firstRow + 25}));
  }
}

TEST(WindowsConsoleTextDisplay, OnlyTheFirstGiveBackWrites) {
  ConsoleBuffer buffer(120, 60);
  PlaceCursor(buffer, 0, 0);
  WindowsConsoleTextDisplay display(buffer.handle());
  const TextScreen form = AnsweredForm();
  display.GiveBack(form);
  display.GiveBack(TextScreen{});
  ExpectRowsFrom(buffer, form, 0);
  EXPECT_EQ(buffer.CursorPosition(), (ConsolePosition{0, 25}));
}

}  // namespace
}  // namespace dirweave
