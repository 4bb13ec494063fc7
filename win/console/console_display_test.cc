// Tests of the console display in console buffers of their own (Windows, in a real console).

#include "win/console/console_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/console_cells.h"
#include "screen/main_screen.h"
#include "win/console/testing/console_buffer.h"

namespace dirweave {
namespace {

using test::ConsoleBuffer;

constexpr CONSOLE_CURSOR_INFO kOwnCursor{10, TRUE};

TextScreen Form() {
  TextScreen screen;
  MainScreen(screen, "1.0S");
  return screen;
}

/// The form's cells at the window's top left, light grey blanks in the rest of the window.
void ExpectFormAt(const ConsoleBuffer& buffer, const TextScreen& form, SMALL_RECT window) {
  for (int row = window.Top; row <= window.Bottom; ++row) {
    for (int column = window.Left; column <= window.Right; ++column) {
      const int modelRow = row - window.Top + 1;
      const int modelColumn = column - window.Left + 1;
      const bool model = modelRow <= 25 && modelColumn <= 80;
      const ConsoleCell expected =
          model ? ConsoleCellOf(form.Cell(modelRow, modelColumn)) : ConsoleCell{u' ', 0x07};
      ASSERT_EQ(buffer.CellAt(column, row), expected) << "column " << column << ", row " << row;
    }
  }
}

TEST(ConsoleDisplay, TheFormStandsInTheVisibleWindowOfALargeBuffer) {
  ConsoleBuffer buffer(120, 9001);
  const SMALL_RECT window{10, 4000, 109, 4029};
  buffer.Window(window);
  ConsoleDisplay display(buffer.handle(), kOwnCursor);
  const TextScreen form = Form();
  display.Show(form, CursorShape::kUnderline);
  ExpectFormAt(buffer, form, window);
  // Cells outside the window are not touched.
  EXPECT_EQ(buffer.CellAt(9, 4000), (ConsoleCell{u'.', 0x0F}));
  EXPECT_EQ(buffer.CellAt(10, 3999), (ConsoleCell{u'.', 0x0F}));
  EXPECT_EQ(buffer.CursorPosition(), (ConsolePosition{10, 4013}));
  EXPECT_EQ(buffer.Cursor().dwSize, static_cast<DWORD>(ConsoleCursorSize(CursorShape::kUnderline)));
  EXPECT_TRUE(buffer.Cursor().bVisible);
}

TEST(ConsoleDisplay, AMovedWindowGetsTheWholePictureAgain) {
  ConsoleBuffer buffer(120, 300);
  buffer.Window({0, 0, 99, 29});
  ConsoleDisplay display(buffer.handle(), kOwnCursor);
  const TextScreen form = Form();
  display.Show(form, CursorShape::kBlock);
  const SMALL_RECT moved{5, 100, 84, 124};
  buffer.Window(moved);
  display.FollowWindow();
  ExpectFormAt(buffer, form, moved);
  EXPECT_EQ(buffer.Cursor().dwSize, static_cast<DWORD>(ConsoleCursorSize(CursorShape::kBlock)));
}

TEST(ConsoleDisplay, OnlyTheCellsThatChangedAreWritten) {
  ConsoleBuffer buffer(80, 25);
  buffer.Window({0, 0, 79, 24});
  ConsoleDisplay display(buffer.handle(), kOwnCursor);
  TextScreen screen = Form();
  display.Show(screen, CursorShape::kUnderline);
  buffer.Put(40, 3, u'Z');  // something else drew here; the program does not know it
  screen.MoveCursor(4, 30);
  screen.WriteText("ab");
  display.Show(screen, CursorShape::kHidden);
  EXPECT_EQ(buffer.CellAt(29, 3), (ConsoleCell{u'a', 0x1E}));
  EXPECT_EQ(buffer.CellAt(30, 3), (ConsoleCell{u'b', 0x1E}));
  EXPECT_EQ(buffer.CellAt(40, 3).character, u'Z');
  EXPECT_FALSE(buffer.Cursor().bVisible);
}

TEST(ConsoleDisplay, GiveBackLeavesTheOwnCursorAtTheModelsCursorAndTheCurrentColour) {
  ConsoleBuffer buffer(100, 60);
  buffer.Window({0, 20, 99, 49});
  ConsoleDisplay display(buffer.handle(), kOwnCursor);
  TextScreen screen = Form();
  display.Show(screen, CursorShape::kBlock);
  LeaveMainScreen(screen);
  display.GiveBack(screen);
  EXPECT_EQ(buffer.CursorPosition(), (ConsolePosition{0, 20 + 14}));
  EXPECT_EQ(buffer.Cursor().dwSize, kOwnCursor.dwSize);
  EXPECT_TRUE(buffer.Cursor().bVisible);
  EXPECT_EQ(buffer.Attributes(), 0x07);
  ExpectFormAt(buffer, screen, {0, 20, 99, 49});
  // Nothing is drawn after the end.
  screen.MoveCursor(1, 1);
  screen.WriteText("x");
  display.Show(screen, CursorShape::kBlock);
  EXPECT_EQ(buffer.CellAt(0, 20).character, u'┌');
}

}  // namespace
}  // namespace dirweave
