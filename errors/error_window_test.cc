#include "errors/error_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "screen/testing/test_support.h"
#include "testing/case_name.h"

namespace dirweave {
namespace {

using test::Glyph;
using test::Repeated;

constexpr std::uint8_t kYellowOnRed = 0x4E;

/// An interior row of the error window: the sides in columns 1 and 80 and `text` from `column`,
/// blanks elsewhere.
std::string FramedRow(int column, const std::string& text) {
  std::string row = Glyph(179) + Repeated(column - 2, ' ') + text;
  row += Repeated(79 - static_cast<int>(row.size()), ' ') + Glyph(179);
  return row;
}

const std::string kTopEdge = Glyph(218) + Repeated(78, 196) + Glyph(191);
const std::string kBottomEdge = Glyph(192) + Repeated(78, 196) + Glyph(217);

/// Checks rows 14-17 against the frame and the two given interior rows, all yellow on red.
void ExpectWindow(const TextScreen& screen, const std::string& row15, const std::string& row16) {
  ASSERT_EQ(row15.size(), 80u);
  ASSERT_EQ(row16.size(), 80u);
  EXPECT_EQ(test::RowGlyphs(screen, 14), kTopEdge);
  EXPECT_EQ(test::RowGlyphs(screen, 15), row15);
  EXPECT_EQ(test::RowGlyphs(screen, 16), row16);
  EXPECT_EQ(test::RowGlyphs(screen, 17), kBottomEdge);
  for (int row = 14; row <= 17; ++row) {
    EXPECT_TRUE(test::AllAttributes(screen, row, 1, 80, kYellowOnRed)) << "row " << row;
  }
}

void ExpectRestingColourOnRow19(const TextScreen& screen) {
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
  EXPECT_EQ(screen.CursorRow(), 19);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

void ExpectWindowColourOnRow17(const TextScreen& screen) {
  EXPECT_EQ(screen.Foreground(), 14);
  EXPECT_EQ(screen.Background(), 4);
  EXPECT_EQ(screen.CursorRow(), 17);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ErrorWindowTest, FileNotFoundShowsNumberAndMeaning) {
  TextScreen screen;
  ErrorWindow(screen, 53);
  ExpectWindow(screen, FramedRow(25, "Error code [ 53 ] has occored"),
               FramedRow(23, "Meaning : File not found "));
  EXPECT_EQ(test::Glyphs(screen, 15, 25, 53), "Error code [ 53 ] has occored");
  EXPECT_EQ(test::Glyphs(screen, 16, 23, 47), "Meaning : File not found ");
  ExpectRestingColourOnRow19(screen);
}

class KeepsWindowColourTest : public testing::TestWithParam<int> {};

TEST_P(KeepsWindowColourTest, LeavesYellowOnRedWithTheCursorOnTheBottomEdge) {
  TextScreen screen;
  ErrorWindow(screen, GetParam());
  EXPECT_EQ(test::Glyphs(screen, 15, 25, 53),
            "Error code [ " + std::to_string(GetParam()) + " ] has occored");
  ExpectWindowColourOnRow17(screen);
}

INSTANTIATE_TEST_SUITE_P(EndOfFileAndPathNotFound, KeepsWindowColourTest, testing::Values(62, 76),
                         test::NamedBy([](int number) { return std::to_string(number); }));

struct UnknownCase {
  int number;
  std::string line;
};

class UnknownErrorTest : public testing::TestWithParam<UnknownCase> {};

TEST_P(UnknownErrorTest, ShowsTheNumberFromColumn20WithoutAMeaningLine) {
  TextScreen screen;
  ErrorWindow(screen, GetParam().number);
  ExpectWindow(screen, FramedRow(20, GetParam().line), FramedRow(2, ""));
  EXPECT_FALSE(ErrorMeaning(GetParam().number).has_value());
  ExpectRestingColourOnRow19(screen);
}

INSTANTIATE_TEST_SUITE_P(
    Unlisted, UnknownErrorTest,
    testing::Values(UnknownCase{5, "Unknown error code [ 5 ] please notify author"},
                    UnknownCase{255, "Unknown error code [ 255 ] please notify author"},
                    UnknownCase{1, "Unknown error code [ 1 ] please notify author"},
                    UnknownCase{63, "Unknown error code [ 63 ] please notify author"},
                    UnknownCase{77, "Unknown error code [ 77 ] please notify author"}),
    test::NamedBy([](const UnknownCase& c) { return std::to_string(c.number); }));

TEST(ErrorWindowTest, UnknownNumberLineSpansColumns20To64) {
  TextScreen screen;
  ErrorWindow(screen, 5);
  EXPECT_EQ(test::Glyphs(screen, 15, 19, 65), " Unknown error code [ 5 ] please notify author ");
}

struct KnownCase {
  int number;
  std::string meaning;
  bool keepsWindowColour;
};

class KnownErrorTest : public testing::TestWithParam<KnownCase> {};

TEST_P(KnownErrorTest, ShowsItsExactMeaningFromColumn23) {
  const KnownCase& known = GetParam();
  TextScreen screen;
  ErrorWindow(screen, known.number);
  ExpectWindow(screen,
               FramedRow(25, "Error code [ " + std::to_string(known.number) + " ] has occored"),
               FramedRow(23, known.meaning));
  ASSERT_TRUE(ErrorMeaning(known.number).has_value());
  EXPECT_EQ(*ErrorMeaning(known.number), known.meaning);
  if (known.keepsWindowColour) {
    ExpectWindowColourOnRow17(screen);
  } else {
    ExpectRestingColourOnRow19(screen);
  }
}

INSTANTIATE_TEST_SUITE_P(
    MeaningTable, KnownErrorTest,
    testing::Values(KnownCase{52, "Meaning : Bad file name or number", false},
                    KnownCase{61, "Meaning : Your disk is full", false},
                    KnownCase{62, "Meaning : Input past end of file", true},
                    KnownCase{64, "Meaning : Bad file name", false},
                    KnownCase{53, "Meaning : File not found ", false},
                    KnownCase{70, "Meaning : Permission denied ", false},
                    KnownCase{71, "Meaning : DISK NOT READY ", false},
                    KnownCase{75, "Meaning : Path / file access error ", false},
                    KnownCase{76, "Meaning : Path not found ", true},
                    KnownCase{72, "Meaning : Disk or media error ", false}),
    test::NamedBy([](const KnownCase& c) { return std::to_string(c.number); }));

class UntouchedRowsTest : public testing::TestWithParam<int> {};

TEST_P(UntouchedRowsTest, RowsOutside14To17KeepWhatTheyHeld) {
  TextScreen screen;
  test::FillWithPattern(screen);
  screen.SetColour(4, 7);
  screen.MoveCursor(9, 33);  // as if a picture was only half drawn
  ErrorWindow(screen, GetParam());
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    if (row >= 14 && row <= 17) continue;
    EXPECT_EQ(test::RowGlyphs(screen, row), Repeated(80, 'A' + row)) << "row " << row;
    EXPECT_TRUE(test::AllAttributes(screen, row, 1, 80, 0x25)) << "row " << row;
  }
  EXPECT_EQ(screen.ScrollCount(), 0);
  EXPECT_EQ(test::RowGlyphs(screen, 14), kTopEdge);
  EXPECT_EQ(test::RowGlyphs(screen, 17), kBottomEdge);
}

INSTANTIATE_TEST_SUITE_P(Numbers, UntouchedRowsTest, testing::Values(53, 62, 5, 255),
                         test::NamedBy([](int number) { return std::to_string(number); }));

}  // namespace
}  // namespace dirweave
