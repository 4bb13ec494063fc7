/*
 * Compares the painted form screen, cell by cell, with a picture built by hand. The expected rows
 * spell out labels and frame glyphs themselves instead of taking them from the form layout table,
 * so an unintended change to that table shows up here. Further tests check the colour and cursor
 * left behind, the version text, the step that leaves the form, and the padding of the contact
 * line.
 */
#include "screen/main_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "build_settings.h"
#include "screen/testing/test_support.h"

namespace dirweave {
namespace {

using test::Glyph;
using test::Repeated;

// Background in the high half, foreground in the low: 1 * 16 + 14 = 0x1E, and 7 * 16 + 4 = 0x74
// below.
constexpr std::uint8_t kYellowOnBlue = 0x1E;
constexpr std::uint8_t kRedOnLightGrey = 0x74;
constexpr std::uint8_t kLightGreyOnBlack = 0x07;

/// One row of the finished picture: its 80 glyphs and the attribute of all of them.
struct ExpectedRow {
  std::string glyphs;
  std::uint8_t attribute;
};

/// The form screen as the operator must see it, row by row, for version "1.0S".
std::array<ExpectedRow, 25> ExpectedFormScreen() {
  const std::array<std::string, 8> labels = {
      "Filename to convert       : ", "Title of your page        : ",
      "Background pic to use     : ", "Table border width        : ",
      "Complete output file name : ", "Reference for each file   : ",
      "Back to name              : ", "Back to reference         : ",
  };
  std::array<ExpectedRow, 25> rows;
  // Index 0 is screen row 1, so rows[i] describes row i + 1.
  rows[0] = {Glyph(218) + Repeated(78, 196) + Glyph(191), kYellowOnBlue};
  // The widths must add up to 80: side 1, blanks 10, title 33, blanks 35, side 1. A version text
  // of another length would need other padding.
  rows[1] = {Glyph(179) + Repeated(10, ' ') + "DIRWEAVE converter - Version 1.0S" +
                 Repeated(35, ' ') + Glyph(179),
             kYellowOnBlue};
  rows[2] = {Glyph(195) + Repeated(78, 196) + Glyph(180), kYellowOnBlue};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // One side, 28 label characters, 50 blanks and the other side make 80; indices 3-10 are rows
    // 4-11.
    rows[3 + i] = {Glyph(179) + labels[i] + Repeated(50, ' ') + Glyph(179), kYellowOnBlue};
  }
  rows[11] = {Glyph(192) + Repeated(78, 196) + Glyph(217), kYellowOnBlue};
  std::string contact = "       To contact author : " + std::string(build::kScreenContactText);
  contact.resize(80, ' ');
  rows[12] = {contact, kRedOnLightGrey};
  // These rows show the colour that was set when the screen was cleared, so the tests must paint
  // with 7 on 0 in force.
  for (std::size_t i = 13; i < rows.size(); ++i) rows[i] = {Repeated(80, ' '), kLightGreyOnBlack};
  return rows;
}

/// Compares every cell of `screen` with the expected form screen.
void ExpectFormScreen(const TextScreen& screen) {
  const std::array<ExpectedRow, 25> expected = ExpectedFormScreen();
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    const ExpectedRow& want = expected[static_cast<std::size_t>(row - 1)];
    // Guards the hand-built picture itself. A failed ASSERT leaves this helper only; the calling
    // test goes on.
    ASSERT_EQ(want.glyphs.size(), 80u) << "row " << row;
    EXPECT_EQ(test::RowGlyphs(screen, row), want.glyphs) << "row " << row;
    EXPECT_TRUE(test::AllAttributes(screen, row, 1, 80, want.attribute)) << "row " << row;
  }
}

TEST(MainScreenTest, PaintsEveryCellOfTheFormScreen) {
  TextScreen screen;
  MainScreen(screen, "1.0S");
  ExpectFormScreen(screen);
}

TEST(MainScreenTest, PaintsOverWhateverTheScreenHeldBefore) {
  TextScreen screen;
  // The pattern helper sets 7 on 0 again at its end, which the expected rows 14-25 depend on.
  test::FillWithPattern(screen);
  screen.MoveCursor(25, 80);
  MainScreen(screen, "1.0S");
  ExpectFormScreen(screen);
  // Painting must not scroll, even when it starts with the cursor in the last cell.
  EXPECT_EQ(screen.ScrollCount(), 0);
}

TEST(MainScreenTest, LeavesYellowOnBlueWithTheCursorOnRow14) {
  TextScreen screen;
  MainScreen(screen, "1.0S");
  EXPECT_EQ(screen.Foreground(), 14);
  EXPECT_EQ(screen.Background(), 1);
  EXPECT_EQ(screen.Attribute(), kYellowOnBlue);
  EXPECT_EQ(screen.CursorRow(), 14);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(MainScreenTest, EveryLabelHasItsColonInColumn28AndABlankInColumn29) {
  TextScreen screen;
  MainScreen(screen, "1.0S");
  for (int row = 4; row <= 11; ++row) {
    EXPECT_EQ(screen.Cell(row, 28).glyph, ':') << "row " << row;
    EXPECT_EQ(screen.Cell(row, 29).glyph, ' ') << "row " << row;
  }
}

TEST(MainScreenTest, TitleCarriesTheVersionTextGiven) {
  TextScreen screen;
  MainScreen(screen, "2.5X");
  // Columns 11-45 hold a blank, the 29-character title, 4 version characters and a blank, 35 in
  // all.
  EXPECT_EQ(test::Glyphs(screen, 2, 11, 45), " DIRWEAVE converter - Version 2.5X ");
}

TEST(MainScreenTest, LeaveMainScreenSetsLightGreyOnBlackAndRow15AndChangesNoCell) {
  TextScreen screen;
  MainScreen(screen, "1.0S");
  LeaveMainScreen(screen);
  ExpectFormScreen(screen);
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
  EXPECT_EQ(screen.Attribute(), kLightGreyOnBlack);
  EXPECT_EQ(screen.CursorRow(), 15);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ContactLineTest, ShortContactTextIsFollowedByBlanksToColumn80) {
  const std::string line = ContactLine("me@here");
  // The prefix has 27 characters and the text 7, which leaves 80 - 34 = 46 blanks.
  EXPECT_EQ(line, "       To contact author : me@here" + Repeated(80 - 34, ' '));
}

TEST(ContactLineTest, ContactTextOf53CharactersLeavesNoBlankAfterIt) {
  const std::string contact(53, 'c');
  EXPECT_EQ(ContactLine(contact), "       To contact author : " + contact);
}

TEST(ContactLineTest, EmptyContactTextGivesThePrefixAndBlanks) {
  // The prefix's own last blank is counted among the 54 here: 26 + 54 = 80.
  EXPECT_EQ(ContactLine(""), "       To contact author :" + Repeated(54, ' '));
}

TEST(ContactLineTest, PrefixPutsTheColonInColumn26) {
  const std::string line = ContactLine("x");
  EXPECT_EQ(line.substr(0, 7), Repeated(7, ' '));
  // String index 25 is column 26, as columns count from 1.
  EXPECT_EQ(line[25], ':');
  EXPECT_EQ(line[26], ' ');
  EXPECT_EQ(line[27], 'x');
}

}  // namespace
}  // namespace dirweave
