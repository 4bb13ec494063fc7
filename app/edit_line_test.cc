/*
 * Drives EditLine with scripted keys on a patterned screen and checks the returned text, the
 * cells, the cursor, the bells and what was shown before each key. Tables cover the single keys on
 * one row and the length limit; separate tests cover wrapping, scrolling, the break key and input
 * that ends early. Two tests call ApplyKey directly for results that the screen cannot show. The
 * pattern gives each row its own letter in a colour other than the form's, so a cell the editor
 * should have left alone is easy to tell from one it wrote.
 */
#include "app/edit_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/answer_line.h"
#include "app/testing/recording_display.h"
#include "app/testing/scripted_keyboard.h"
#include "errors/error_numbers.h"
#include "errors/program_stop.h"
#include "errors/run_error.h"
#include "errors/testing/error_of.h"
#include "screen/test_support.h"

namespace dirweave {
namespace {

using test::Glyphs;
using test::RecordingDisplay;
using test::ScriptedKeyboard;
using test::ShowCall;

constexpr int kRow = 10;
constexpr int kColumn = 30;
constexpr std::uint8_t kPatternAttribute = 0x25;  // what FillWithPattern leaves
constexpr std::uint8_t kFormAttribute = 0x1E;     // yellow on blue, the form's colour
constexpr char kPatternGlyph = 'A' + kRow;        // row 10 of the pattern
constexpr std::size_t kMax = AnswerLine::kMaxLength;

/// A patterned screen in the form's colour, with the cursor on the start cell, and the fakes
/// the editor talks to.
struct Editor {
  // The pattern comes first: the colour and cursor set after it are what EditLine starts from.
  explicit Editor(int row = kRow, int column = kColumn) {
    test::FillWithPattern(screen);
    screen.SetColour(14, 1);
    screen.MoveCursor(row, column);
  }
  std::string Run(std::string_view script) {
    keyboard.Script(script);
    return EditLine(screen, keyboard, display);
  }

  TextScreen screen;
  ScriptedKeyboard keyboard;
  RecordingDisplay display;
};

// One script typed from the start cell, with the state expected after Enter. The cells reach past
// the text to show that nothing beyond it was touched.
struct EditCase {
  const char* name;
  std::string script;
  std::string text;   ///< what EditLine returns
  std::string cells;  ///< glyphs of row 10 from column 30; 'K' is the untouched pattern
  int cursorColumn;   ///< on row 10, on return
  int bells = 0;
};

class EditKeysTest : public testing::TestWithParam<EditCase> {};

// Besides the glyphs this checks the colours: a written cell, even one blanked again, has the
// form's colour, and an untouched one still has the pattern's.
TEST_P(EditKeysTest, LeavesTextCellsAndCursor) {
  const EditCase& c = GetParam();
  Editor editor;
  EXPECT_EQ(editor.Run(c.script), c.text);
  const int last = kColumn + static_cast<int>(c.cells.size()) - 1;
  EXPECT_EQ(Glyphs(editor.screen, kRow, kColumn, last), c.cells);
  for (int column = kColumn; column <= last; ++column) {
    // The expected glyph itself tells the two apart, so no case in these tables may type a capital
    // K.
    const bool untouched = c.cells[static_cast<std::size_t>(column - kColumn)] == kPatternGlyph;
    EXPECT_EQ(editor.screen.Cell(kRow, column).attribute,
              untouched ? kPatternAttribute : kFormAttribute)
        << "column " << column;
  }
  EXPECT_EQ(editor.screen.CursorRow(), kRow);
  EXPECT_EQ(editor.screen.CursorColumn(), c.cursorColumn);
  EXPECT_EQ(editor.display.Bells(), c.bells);
  // Each script ends with its Enter, so a key left over means that the edit ended too early.
  EXPECT_EQ(editor.keyboard.KeysLeft(), 0);
}

// The name becomes part of the test's name, so it must be unique within its suite and hold only
// letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<EditCase>& info) { return info.param.name; }

// Control codes and high bytes typed as characters are stored and shown as they are. Silent keys
// neither type nor ring, while each refused key rings once.
INSTANTIATE_TEST_SUITE_P(
    Typing, EditKeysTest,
    testing::Values(EditCase{"EnterAtOnce", "{Enter}", "", "KK", 30},
                    EditCase{"Characters", "abc{Enter}", "abc", "abcK", 33},
                    EditCase{"OverwriteInside", "abc{Home}x{Enter}", "xbc", "xbcK", 31},
                    EditCase{"HighGlyph", "\xDB\xB0{Enter}", "\xDB\xB0", "\xDB\xB0K", 32},
                    EditCase{"CtrlLetterGlyphs", "\x01\x04\x0F\x1A{Enter}", "\x01\x04\x0F\x1A",
                             "\x01\x04\x0F\x1AK", 34},
                    EditCase{"SilentKeys", "a{F1}b{Other}{CtrlJ}c{Enter}", "abc", "abcK", 33},
                    EditCase{"RefusedKeysRing", "a{Up}b{Up}{Enter}", "ab", "abK", 32, 2}),
    CaseName);

// In "alpha beta" two Lefts go from 10 to 8 and WordLeft to 6, so X replaces the b and the cursor
// ends on index 7, column 37. The literal with \xE9 is split because a hex escape takes in all hex
// digits that follow, and b and 9 are such digits.
INSTANTIATE_TEST_SUITE_P(
    Moving, EditKeysTest,
    testing::Values(EditCase{"LeftAtStart", "{Left}a{Enter}", "a", "aK", 31},
                    EditCase{"LeftThenOverwrite", "abc{Left}{Left}x{Enter}", "axc", "axcK", 32},
                    EditCase{"RightInside", "abc{Home}{Right}x{Enter}", "axc", "axcK", 32},
                    EditCase{"RightAtEndTypesBlank", "ab{Right}{Enter}", "ab ", "ab K", 33},
                    EditCase{"RightOnEmpty", "{Right}{Right}{Enter}", "  ", "  K", 32},
                    EditCase{"HomeAndEnd", "abc{Home}x{End}y{Enter}", "xbcy", "xbcyK", 34},
                    EditCase{"CursorStaysAtHomeOnEnter", "abc{Home}{Enter}", "abc", "abcK", 30},
                    EditCase{"WordLeftToStartOfWord", "alpha beta{Left}{Left}{WordLeft}X{Enter}",
                             "alpha Xeta", "alpha XetaK", 37},
                    EditCase{"WordLeftFromWordStart",
                             "alpha beta{Left}{Left}{WordLeft}{WordLeft}X{Enter}", "Xlpha beta",
                             "Xlpha betaK", 31},
                    EditCase{"WordLeftOverSeparators", "ab,,cd  {WordLeft}X{Enter}", "ab,,Xd  ",
                             "ab,,Xd  K", 35},
                    EditCase{"WordLeftWithNoWord", "  ..{WordLeft}X{Enter}", "X ..", "X ..K", 31},
                    EditCase{"WordRightToNextWord", "alpha beta{Home}{WordRight}X{Enter}",
                             "alpha Xeta", "alpha XetaK", 37},
                    EditCase{"WordRightFromInsideWord",
                             "alpha beta{Home}{Right}{Right}{WordRight}X{Enter}", "alpha Xeta",
                             "alpha XetaK", 37},
                    EditCase{"WordRightToEnd", "alpha beta{Home}{WordRight}{WordRight}X{Enter}",
                             "alpha betaX", "alpha betaXK", 41},
                    EditCase{"HighBytesSeparateWords",
                             "a\xE9"
                             "b9{Home}{WordRight}X{Enter}",
                             "a\xE9X9", "a\xE9X9K", 33}),
    CaseName);

// Cells given up by the shorter text are expected as blanks, not as the pattern: after abc and
// Backspace the row reads "ab K", where the blank has been written and the K has not.
INSTANTIATE_TEST_SUITE_P(
    Deleting, EditKeysTest,
    testing::Values(
        EditCase{"BackspaceAtEnd", "abc{Backspace}{Enter}", "ab", "ab K", 32},
        EditCase{"BackspaceInside", "abc{Left}{Backspace}{Enter}", "ac", "ac K", 31},
        EditCase{"BackspaceAtStartDeletesFirst", "abc{Home}{Backspace}{Enter}", "bc", "bc K", 30},
        EditCase{"BackspaceOnEmpty", "{Backspace}{Enter}", "", "KK", 30},
        EditCase{"DelInside", "abcd{Home}{Right}{Del}{Enter}", "acd", "acd K", 31},
        EditCase{"DelAtEnd", "ab{Del}{Enter}", "ab", "abK", 32},
        EditCase{"CtrlEnd", "abcdef{Left}{Left}{Left}{CtrlEnd}{Enter}", "abc", "abc   K", 33},
        EditCase{"CtrlEndAtEnd", "abc{CtrlEnd}{Enter}", "abc", "abcK", 33},
        EditCase{"EscBlanksEveryCell", "abcdef{Left}{Esc}{Enter}", "", "      K", 30},
        EditCase{"EscThenType", "abcdef{Esc}xy{Enter}", "xy", "xy    K", 32}),
    CaseName);

// Stops are 8 characters apart counted from the start cell: after "ab" Tab adds 6 blanks, c lands
// on index 8 and the cursor ends in column 39. For the mode cases the key typed last tells the
// modes apart, since it either replaces a character or pushes it right.
INSTANTIATE_TEST_SUITE_P(
    TabAndInsert, EditKeysTest,
    testing::Values(
        EditCase{"TabFromStart", "{Tab}x{Enter}", "        x", "        xK", 39},
        EditCase{"TabToNextStop", "ab{Tab}c{Enter}", "ab      c", "ab      cK", 39},
        EditCase{"TabOverwrites", "abcdefghij{Home}{Tab}{Enter}", "        ij", "        ijK", 38},
        EditCase{"TabInserts", "abc{Home}{Ins}{Tab}{Enter}", "        abc", "        abcK", 38},
        EditCase{"InsInserts", "abc{Home}{Ins}xy{Enter}", "xyabc", "xyabcK", 32},
        EditCase{"InsInsertsInside", "abc{Left}{Ins}xy{Enter}", "abxyc", "abxycK", 34},
        EditCase{"InsTwiceOverwrites", "abc{Home}{Ins}{Ins}x{Enter}", "xbc", "xbcK", 31},
        EditCase{"LeftLeavesInsert", "abcd{Home}{Ins}x{Left}y{Enter}", "yabcd", "yabcdK", 31},
        EditCase{"RightLeavesInsert", "abc{Home}{Ins}{Right}x{Enter}", "axc", "axcK", 32},
        EditCase{"HomeLeavesInsert", "abc{Ins}{Home}x{Enter}", "xbc", "xbcK", 31},
        EditCase{"WordLeftLeavesInsert", "ab cd{Ins}{WordLeft}x{Enter}", "ab xd", "ab xdK", 34},
        EditCase{"WordRightLeavesInsert", "ab cd{Home}{Ins}{WordRight}x{Enter}", "ab xd", "ab xdK",
                 34},
        EditCase{"CtrlJLeavesInsert", "abc{Home}{Ins}{CtrlJ}x{Enter}", "xbc", "xbcK", 31},
        EditCase{"BackspaceKeepsInsert", "abc{Home}{Ins}x{Backspace}y{Enter}", "yabc", "yabcK", 31},
        EditCase{"DelKeepsInsert", "abc{Home}{Ins}{Del}y{Enter}", "ybc", "ybcK", 31},
        EditCase{"RefusedKeepsInsert", "abc{Home}{Ins}{Up}y{Enter}", "yabc", "yabcK", 31, 1}),
    CaseName);

// The whole screen is compared with a copy taken before the edit, so a stray write on any row is
// caught, not just one near the start cell.
TEST(EditLineTest, EnterAtOnceChangesNoCell) {
  Editor editor;
  const TextScreen before = editor.screen;
  EXPECT_EQ(editor.Run("{Enter}"), "");
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      ASSERT_EQ(editor.screen.Cell(row, column), before.Cell(row, column)) << row << "," << column;
    }
  }
  EXPECT_EQ(editor.screen.CursorColumn(), kColumn);
}

TEST(EditLineTest, ShowsTheCursorCellAndShapeBeforeEachKey) {
  Editor editor;
  // Eight keys give eight shows, each made before its key is read; the final Enter is therefore
  // followed by none. Left after the first Ins brings the underline back, and the second Ins is
  // needed to insert the x.
  editor.Run("ab{Ins}{Left}{Ins}x{Home}{Enter}");
  const std::vector<ShowCall> expected = {
      {kRow, 30, CursorShape::kUnderline, 0}, {kRow, 31, CursorShape::kUnderline, 0},
      {kRow, 32, CursorShape::kUnderline, 0}, {kRow, 32, CursorShape::kBlock, 0},
      {kRow, 31, CursorShape::kUnderline, 0}, {kRow, 31, CursorShape::kBlock, 0},
      {kRow, 32, CursorShape::kBlock, 0},     {kRow, 30, CursorShape::kUnderline, 0},
  };
  EXPECT_EQ(editor.display.Shows(), expected);
}

// Every key from Enter to Ctrl+J leaves insert mode; the others keep it.
TEST(EditLineTest, WhichKeysLeaveInsertMode) {
  // Enter and Break are absent because EditLine shows nothing after them;
  // EnterAndBreakLeaveInsertMode covers those two.
  const struct {
    const char* key;
    CursorShape after;
  } cases[] = {
      {"{Left}", CursorShape::kUnderline},
      {"{Right}", CursorShape::kUnderline},
      {"{WordLeft}", CursorShape::kUnderline},
      {"{WordRight}", CursorShape::kUnderline},
      {"{Home}", CursorShape::kUnderline},
      {"{End}", CursorShape::kUnderline},
      {"{CtrlEnd}", CursorShape::kUnderline},
      {"{Esc}", CursorShape::kUnderline},
      {"{CtrlJ}", CursorShape::kUnderline},
      {"{Backspace}", CursorShape::kBlock},
      {"{Del}", CursorShape::kBlock},
      {"{Tab}", CursorShape::kBlock},
      {"x", CursorShape::kBlock},
      {"{F1}", CursorShape::kBlock},
      {"{Up}", CursorShape::kBlock},
      {"{Other}", CursorShape::kBlock},
  };
  for (const auto& c : cases) {
    Editor editor;
    editor.Run(std::string("abc{Left}{Ins}") + c.key + "{Enter}");
    // The script is a, b, c, Left, Ins, the key under test and Enter: seven keys, seven shows.
    // Show 5 comes just before the key under test and show 6 just after it. The size is asserted
    // because both are then read by index.
    ASSERT_EQ(editor.display.Shows().size(), 7u) << c.key;
    EXPECT_EQ(editor.display.Shows()[5].shape, CursorShape::kBlock) << c.key;
    EXPECT_EQ(editor.display.Shows()[6].shape, c.after) << c.key;
  }
}

// EditLine ends on either key, so the mode they leave behind can only be seen by applying them to
// a line directly.
TEST(ApplyKeyTest, EnterAndBreakLeaveInsertMode) {
  for (const KeyKind kind : {KeyKind::kEnter, KeyKind::kBreak}) {
    AnswerLine line{"abc", 1, true};
    const KeyEffect effect = ApplyKey(line, Key::Of(kind));
    EXPECT_FALSE(line.insertMode);
    EXPECT_EQ(effect.finished, kind == KeyKind::kEnter);
    EXPECT_EQ(effect.stop, kind == KeyKind::kBreak);
    EXPECT_EQ(line.text, "abc");
  }
}

TEST(ApplyKeyTest, ReportsWhereTheTextChanged) {
  // The calls share this line, so their order matters. Backspace at 3 removes the c at index 2 and
  // leaves "abdef"; x then overwrites the d at 2. Left changes no text, the first Escape clears it
  // from 0, and the second finds nothing to clear.
  AnswerLine line{"abcdef", 3, false};
  EXPECT_EQ(ApplyKey(line, Key::Of(KeyKind::kBackspace)).changedFrom, 2u);
  EXPECT_EQ(ApplyKey(line, Key::Char('x')).changedFrom, 2u);
  EXPECT_EQ(ApplyKey(line, Key::Of(KeyKind::kLeft)).changedFrom, std::nullopt);
  EXPECT_EQ(ApplyKey(line, Key::Of(KeyKind::kEscape)).changedFrom, 0u);
  EXPECT_EQ(ApplyKey(line, Key::Of(KeyKind::kEscape)).changedFrom, std::nullopt);
}

// ---- The length limit ----

struct LimitCase {
  const char* name;
  std::size_t typed;  ///< 'a's typed first
  std::string then;   ///< the keys after them, before Enter
  std::string text;   ///< what EditLine returns
  int bells;
};

class LengthLimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(LengthLimitTest, RefusesOnlyWhatWouldPass255) {
  const LimitCase& c = GetParam();
  // From row 2, column 1, even 255 characters fill only rows 2 to 4 and 15 cells of row 5, so no
  // scroll gets mixed up with the limit.
  Editor editor(2, 1);
  EXPECT_EQ(editor.Run(std::string(c.typed, 'a') + c.then + "{Enter}"), c.text);
  EXPECT_EQ(editor.display.Bells(), c.bells);
}

std::string LimitName(const testing::TestParamInfo<LimitCase>& info) { return info.param.name; }

std::string As(std::size_t count) { return std::string(count, 'a'); }

// Tab is refused as a whole, never shortened. At 250 it would add 6 blanks and at 248 it would add
// 8, both giving 256; at 247 it adds one and fits. Overwriting inside a full line passes because
// the length stays 255, while inserting 8 blanks into 250 characters would make 258.
INSTANTIATE_TEST_SUITE_P(
    All, LengthLimitTest,
    testing::Values(LimitCase{"FullLine", kMax, "", As(kMax), 0},
                    LimitCase{"Character256", kMax, "b", As(kMax), 1},
                    LimitCase{"RightAtEnd256", kMax, "{Right}", As(kMax), 1},
                    LimitCase{"InsertAt255", kMax, "{Home}{Ins}b", As(kMax), 1},
                    LimitCase{"OverwriteAt255", kMax, "{Home}b", "b" + As(kMax - 1), 0},
                    LimitCase{"TabPast255", 250, "{Tab}", As(250), 1},
                    LimitCase{"TabEightPast255", 248, "{Tab}", As(248), 1},
                    LimitCase{"TabUpTo248", 247, "{Tab}", As(247) + " ", 0},
                    LimitCase{"TabOverwritingAt255", kMax, "{Home}{Tab}",
                              std::string(8, ' ') + As(kMax - 8), 0},
                    LimitCase{"TabInsertingPast255", 250, "{Home}{Ins}{Tab}", As(250), 1}),
    LimitName);

TEST(LengthLimitTest, RefusedKeyChangesNoCell) {
  Editor editor(2, 1);
  // Type sends the text as plain characters, while Script also reads key names in braces.
  editor.keyboard.Type(std::string(250, 'a'));
  editor.keyboard.Script("{Tab}b{Enter}");
  // The 250 'a's fill rows 2-4 and ten cells of row 5; the refused Tab writes nothing there.
  const std::string text = EditLine(editor.screen, editor.keyboard, editor.display);
  EXPECT_EQ(text, std::string(250, 'a') + "b");
  // The b stands directly after the tenth a, so the refused Tab moved neither the text nor the
  // cursor, and the F cells of the pattern beyond are intact.
  EXPECT_EQ(Glyphs(editor.screen, 5, 1, 13), "aaaaaaaaaabFF");
  // The last show is the one before Enter, by which time the refused Tab has rung once.
  EXPECT_EQ(editor.display.Shows().back().bellsBefore, 1);
}

// ---- Cells across rows ----

TEST(EditLineWrapTest, RunsIntoTheNextRowAfter51Characters) {
  Editor editor;
  // Columns 30 to 80 hold 51 characters. Only that many are taken from this string; x and y then
  // go to the next row.
  const std::string line(53, 'w');
  editor.keyboard.Type(line.substr(0, 51));
  editor.keyboard.Script("xy{Left}{Left}{Left}{Enter}");
  EXPECT_EQ(EditLine(editor.screen, editor.keyboard, editor.display), std::string(51, 'w') + "xy");
  EXPECT_EQ(Glyphs(editor.screen, kRow, 29, 80), "K" + std::string(51, 'w'));
  EXPECT_EQ(Glyphs(editor.screen, kRow + 1, 1, 3), "xyL");
  // After 51 characters the cursor stands past column 80 (shown there) until the next one
  // starts the next row; Left from column 1 of that row goes back to column 80.
  const std::vector<ShowCall>& shows = editor.display.Shows();
  // A show's index equals the number of keys read before it: 51 after the last w, 55 after x, y
  // and two Lefts, 56 after the third Left.
  EXPECT_EQ(shows[51], (ShowCall{kRow, 81, CursorShape::kUnderline, 0}));
  EXPECT_EQ(shows[55], (ShowCall{kRow + 1, 1, CursorShape::kUnderline, 0}));
  EXPECT_EQ(shows[56], (ShowCall{kRow, 80, CursorShape::kUnderline, 0}));
  EXPECT_EQ(editor.screen.CursorRow(), kRow);
  EXPECT_EQ(editor.screen.CursorColumn(), 80);
  EXPECT_EQ(editor.screen.ScrollCount(), 0);
}

TEST(EditLineWrapTest, InsertShiftsCellsAcrossTheRowEnd) {
  Editor editor;
  // The text fills the row exactly, with z in column 80. The two inserted digits push the last a
  // and the z over to columns 1 and 2 of the next row.
  editor.keyboard.Type(std::string(50, 'a') + "z");
  editor.keyboard.Script("{Home}{Ins}12{Enter}");
  EditLine(editor.screen, editor.keyboard, editor.display);
  EXPECT_EQ(Glyphs(editor.screen, kRow, 30, 33), "12aa");
  EXPECT_EQ(Glyphs(editor.screen, kRow, 79, 80), "aa");
  EXPECT_EQ(Glyphs(editor.screen, kRow + 1, 1, 3), "azL");
  EXPECT_EQ(editor.screen.Cell(kRow + 1, 2).attribute, kFormAttribute);
}

TEST(EditLineWrapTest, ShorterTextBlanksTheCellsItLeaves) {
  Editor editor;
  editor.keyboard.Type(std::string(55, 'a'));
  // The 55 characters take 51 cells here and 4 on the next row. Cutting after index 0 must blank
  // the other 50 and those 4, and leave column 5 of the next row alone.
  editor.keyboard.Script("{Home}{Right}{CtrlEnd}{Enter}");
  EXPECT_EQ(EditLine(editor.screen, editor.keyboard, editor.display), "a");
  EXPECT_EQ(Glyphs(editor.screen, kRow, 30, 80), "a" + std::string(50, ' '));
  EXPECT_EQ(Glyphs(editor.screen, kRow + 1, 1, 5), "    L");
  EXPECT_TRUE(test::AllAttributes(editor.screen, kRow + 1, 1, 4, kFormAttribute));
  EXPECT_EQ(editor.screen.Cell(kRow + 1, 5).attribute, kPatternAttribute);
}

TEST(EditLineWrapTest, EscBlanksAllRowsAndReturnsToTheStartCell) {
  Editor editor;
  editor.keyboard.Type(std::string(60, 'a'));
  // The 60 characters leave 9 on the second row. Esc blanks both parts, and the cursor returns to
  // index 0 rather than to where the blanks end.
  editor.keyboard.Script("{Esc}{Enter}");
  EXPECT_EQ(EditLine(editor.screen, editor.keyboard, editor.display), "");
  EXPECT_EQ(Glyphs(editor.screen, kRow, 30, 80), std::string(51, ' '));
  EXPECT_EQ(Glyphs(editor.screen, kRow + 1, 1, 10), "         L");
  EXPECT_EQ(editor.screen.CursorRow(), kRow);
  EXPECT_EQ(editor.screen.CursorColumn(), kColumn);
}

TEST(EditLineWrapTest, RunningPastRow24ScrollsOnceAndMovesTheStartUp) {
  // Row 24 is the last row that scrolls, so the b, character 52, pushes the start of the line up
  // to row 23. The editor has to remember that move: Home, Esc and the second text must all use
  // row 23, and the second text must reuse row 24 without scrolling again.
  Editor editor(24, kColumn);
  editor.keyboard.Type(std::string(51, 'a'));
  editor.keyboard.Script("b{Home}{Esc}");
  editor.keyboard.Type(std::string(51, 'c'));
  editor.keyboard.Script("d{Enter}");
  EXPECT_EQ(EditLine(editor.screen, editor.keyboard, editor.display), std::string(51, 'c') + "d");
  EXPECT_EQ(editor.screen.ScrollCount(), 1);
  // The Y in column 29 is row 24's own pattern letter, which shows that the row moved up as a
  // whole.
  EXPECT_EQ(Glyphs(editor.screen, 23, 29, 80), "Y" + std::string(51, 'c'));
  EXPECT_EQ(Glyphs(editor.screen, 24, 1, 2), "d ");
  EXPECT_EQ(editor.screen.Cell(24, 2).attribute, kFormAttribute);  // the scrolled-in row
  // Row 25 is outside the scrolling rows and keeps its pattern.
  EXPECT_EQ(test::RowGlyphs(editor.screen, 25), std::string(80, 'Z'));
  const std::vector<ShowCall>& shows = editor.display.Shows();
  // With 51 characters the next cell needs a scroll: the cursor waits past column 80.
  EXPECT_EQ(shows[51], (ShowCall{24, 81, CursorShape::kUnderline, 0}));
  EXPECT_EQ(shows[52], (ShowCall{24, 2, CursorShape::kUnderline, 0}));
  EXPECT_EQ(shows[53], (ShowCall{23, 30, CursorShape::kUnderline, 0}));
  // The index counts 51 a's, b, Home and Esc, then 51 c's. The next row has been reached by now,
  // so the cursor is shown on its first cell and not past column 80 as in show 51.
  EXPECT_EQ(shows[54 + 51], (ShowCall{24, 1, CursorShape::kUnderline, 0}));
  EXPECT_EQ(editor.screen.CursorRow(), 24);
  EXPECT_EQ(editor.screen.CursorColumn(), 2);
}

TEST(EditLineWrapTest, FromRow25TheNextRowsAreScrolledInAbove) {
  // Row 25 does not scroll itself. A line that runs past its end scrolls rows 1 to 24 and goes on
  // in row 24, above where it began, so the start cell must not be moved up with the others.
  Editor editor(25, kColumn);
  editor.keyboard.Type(std::string(60, 'a'));
  editor.keyboard.Script("{Esc}");
  editor.keyboard.Type(std::string(60, 'b'));
  editor.keyboard.Script("{Enter}");
  EditLine(editor.screen, editor.keyboard, editor.display);
  EXPECT_EQ(editor.screen.ScrollCount(), 1);
  EXPECT_EQ(Glyphs(editor.screen, 25, 29, 80), "Z" + std::string(51, 'b'));
  // Of the 60 characters 51 fit on row 25 and 9 on row 24. The blank after them belongs to the
  // scrolled-in row.
  EXPECT_EQ(Glyphs(editor.screen, 24, 1, 10), std::string(9, 'b') + " ");
  EXPECT_EQ(editor.screen.CursorRow(), 24);
  EXPECT_EQ(editor.screen.CursorColumn(), 10);
}

TEST(EditLineWrapTest, LongestLineFromColumn80TakesFiveRows) {
  // Only one character fits on the start row. Of the other 254, 240 fill rows 4 to 6 and 14 go on
  // row 7.
  Editor editor(3, 80);
  editor.keyboard.Type(std::string(kMax, 'q'));
  editor.keyboard.Script("{Home}{Enter}");
  EditLine(editor.screen, editor.keyboard, editor.display);
  EXPECT_EQ(Glyphs(editor.screen, 3, 79, 80), "Dq");
  EXPECT_EQ(test::RowGlyphs(editor.screen, 6), std::string(80, 'q'));
  EXPECT_EQ(Glyphs(editor.screen, 7, 1, 15), std::string(14, 'q') + "H");
  EXPECT_EQ(editor.screen.CursorRow(), 3);
  EXPECT_EQ(editor.screen.CursorColumn(), 80);
}

// ---- Break and the keyboard's own endings ----

TEST(EditLineBreakTest, WritesBreakKeepingEachCellsColoursAndStops) {
  // From column 75 the last star of "*Break*" falls on the next row, so the text crosses three
  // kinds of cell as well as a row end: typed ones in 75 to 77, the pattern in 78 and 80, and the
  // specially coloured one in 79.
  Editor editor(kRow, 75);
  editor.screen.SetColour(20, 3);  // a blinking cell in column 79
  editor.screen.MoveCursor(kRow, 79);
  editor.screen.WriteText("!");
  editor.screen.SetColour(14, 1);
  editor.screen.MoveCursor(kRow, 75);
  // The keys after Break stand for type-ahead; they must be thrown away, not typed or left for a
  // later reader.
  editor.keyboard.Script("abc{Home}{Break}more{Enter}");
  EXPECT_THROW(EditLine(editor.screen, editor.keyboard, editor.display), ProgramStop);
  EXPECT_EQ(Glyphs(editor.screen, kRow, 75, 80), "*Break");
  EXPECT_EQ(Glyphs(editor.screen, kRow + 1, 1, 2), "*L");
  const std::uint8_t blinking = TextScreen::AttributeFor(20, 3);
  const std::uint8_t expected[] = {kFormAttribute,    kFormAttribute, kFormAttribute,
                                   kPatternAttribute, blinking,       kPatternAttribute};
  for (int column = 75; column <= 80; ++column) {
    EXPECT_EQ(editor.screen.Cell(kRow, column).attribute,
              expected[static_cast<std::size_t>(column - 75)])
        << "column " << column;
  }
  EXPECT_EQ(editor.screen.Cell(kRow + 1, 1).attribute, kPatternAttribute);
  // The current colour is back to the form's, although the last glyphs were written in other
  // colours.
  EXPECT_EQ(editor.screen.Attribute(), kFormAttribute);
  EXPECT_EQ(editor.keyboard.Discards(), 1);
  EXPECT_EQ(editor.keyboard.KeysLeft(), 0);
}

TEST(EditLineBreakTest, BreakWithInsertModeOnWritesOverTheText) {
  Editor editor;
  // Inserting x gives "axbcdefghij" with the cursor on index 2. The seven glyphs then cover b to h
  // and leave "ij" in place; had they been inserted, those letters would have moved right.
  editor.keyboard.Script("abcdefghij{Home}{Right}{Ins}x{Break}");
  EXPECT_THROW(EditLine(editor.screen, editor.keyboard, editor.display), ProgramStop);
  EXPECT_EQ(Glyphs(editor.screen, kRow, 30, 41), "ax*Break*ijK");
  EXPECT_EQ(editor.screen.CursorColumn(), 39);
}

TEST(EditLineBreakTest, BreakPastTheBottomRowScrollsInANewRow) {
  Editor editor(24, kColumn);
  editor.keyboard.Type(std::string(51, 'a'));
  // The line fills row 24 to its end, so the first glyph of the break text causes the scroll. Its
  // row is new and has no earlier cell colours to keep, hence the form's colour across the whole
  // row.
  editor.keyboard.Script("{Break}");
  EXPECT_THROW(EditLine(editor.screen, editor.keyboard, editor.display), ProgramStop);
  EXPECT_EQ(editor.screen.ScrollCount(), 1);
  EXPECT_EQ(Glyphs(editor.screen, 23, 79, 80), "aa");
  EXPECT_EQ(Glyphs(editor.screen, 24, 1, 8), "*Break* ");
  EXPECT_TRUE(test::AllAttributes(editor.screen, 24, 1, 80, kFormAttribute));
}

TEST(EditLineEndingTest, RedirectedInputEndingPassesThrough) {
  Editor editor;
  // With no Enter the script runs out, and the keyboard's own error must come through with the
  // typed cells left as they are. Discarding type-ahead belongs to the break key alone.
  editor.keyboard.Script("ab");
  EXPECT_EQ(test::ErrorOf([&] { EditLine(editor.screen, editor.keyboard, editor.display); }),
            error_number::kInputPastEnd);
  EXPECT_EQ(Glyphs(editor.screen, kRow, 30, 32), "abK");
  EXPECT_EQ(editor.keyboard.Discards(), 0);
}

TEST(EditLineEndingTest, StopFromOutsidePassesThroughWithoutBreakText) {
  Editor editor;
  editor.keyboard.Script("ab");
  // The same exception type as for the break key, but thrown by the keyboard while EditLine waits,
  // so no break text is written and nothing is discarded.
  editor.keyboard.Stop();
  EXPECT_THROW(EditLine(editor.screen, editor.keyboard, editor.display), ProgramStop);
  EXPECT_EQ(Glyphs(editor.screen, kRow, 30, 33), "abKK");
  EXPECT_EQ(editor.keyboard.Discards(), 0);
}

TEST(EditLineEndingTest, RedirectedBytesAreOneLinePerCall) {
  Editor editor;
  // The tab after "ab" adds 6 blanks, byte 0x08 removes the c again, the line feed types nothing
  // and the carriage return ends the line. The four letters of "next" and its carriage return are
  // the 5 keys left for another call.
  editor.keyboard.Bytes("ab\tc\x08\n\rnext\r");
  EXPECT_EQ(EditLine(editor.screen, editor.keyboard, editor.display), "ab      ");
  EXPECT_EQ(editor.keyboard.KeysLeft(), 5);
}

}  // namespace
}  // namespace dirweave
