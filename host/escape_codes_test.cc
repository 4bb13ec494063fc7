#include "host/escape_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace dirweave {
namespace {

std::string ColourChange(std::optional<std::uint8_t> from, std::uint8_t to) {
  std::string out;
  AppendColourChange(out, from, to);
  return out;
}

TEST(EscapeCodes, PcColoursMapToAnsiIndexes) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 0, 4, 2, 6, 1, 5, 3, 7};
  for (int colour = 0; colour < 16; ++colour) EXPECT_EQ(AnsiColourIndex(colour), expected[colour]);
}

TEST(EscapeCodes, ColourChangesSendOnlyWhatChanges) {
  struct Case {
    std::optional<std::uint8_t> from;
    std::uint8_t to;
    std::string bytes;
  };
  const Case cases[] = {
      {std::nullopt, 0x07, "\x1b[0;37;40m"},    // light grey on black, never the defaults
      {std::nullopt, 0x1E, "\x1b[0;93;44m"},    // yellow on blue
      {std::nullopt, 0x8C, "\x1b[0;5;91;40m"},  // blinking light red
      {0x07, 0x07, ""},
      {0x07, 0x1E, "\x1b[93;44m"},
      {0x1E, 0x74, "\x1b[31;47m"},
      {0x1E, 0x1F, "\x1b[97m"},
      {0x1E, 0x4E, "\x1b[41m"},
      {0x07, 0x87, "\x1b[5m"},
      {0x87, 0x07, "\x1b[25m"},
      {0x87, 0x18, "\x1b[25;90;44m"},
      {0x07, 0x08, "\x1b[90m"},
      {0x07, 0x70, "\x1b[30;47m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColourChange(c.from, c.to), c.bytes) << int{c.to};
  }
}

TEST(EscapeCodes, CursorPositionsLeaveOutOnes) {
  struct Case {
    int row;
    int column;
    std::string bytes;
  };
  const Case cases[] = {
      {1, 1, "\x1b[H"}, {4, 1, "\x1b[4H"}, {1, 30, "\x1b[1;30H"}, {25, 80, "\x1b[25;80H"}};
  for (const Case& c : cases) {
    std::string out;
    AppendCursorPosition(out, c.row, c.column);
    EXPECT_EQ(out, c.bytes);
  }
}

TEST(EscapeCodes, CountedCodesLeaveOutACountOfOne) {
  std::string out;
  AppendCursorRight(out, 1);
  AppendCursorRight(out, 12);
  AppendCursorLeft(out, 5);
  AppendCursorDown(out, 1);
  AppendCursorUp(out, 3);
  AppendCursorColumn(out, 40);
  AppendEraseCharacters(out, 51);
  EXPECT_EQ(out, "\x1b[C\x1b[12C\x1b[5D\x1b[B\x1b[3A\x1b[40G\x1b[51X");
}

TEST(EscapeCodes, CursorShapesForBothFamilies) {
  EXPECT_EQ(CursorShapeCode(CursorShapeCodes::kDecscusr, CursorShape::kUnderline), "\x1b[3 q");
  EXPECT_EQ(CursorShapeCode(CursorShapeCodes::kDecscusr, CursorShape::kBlock), "\x1b[1 q");
  EXPECT_EQ(DefaultCursorShapeCode(CursorShapeCodes::kDecscusr), "\x1b[0 q");
  EXPECT_EQ(CursorShapeCode(CursorShapeCodes::kLinuxConsole, CursorShape::kUnderline), "\x1b[?2c");
  EXPECT_EQ(CursorShapeCode(CursorShapeCodes::kLinuxConsole, CursorShape::kBlock), "\x1b[?4c");
  EXPECT_EQ(DefaultCursorShapeCode(CursorShapeCodes::kLinuxConsole), "\x1b[?0c");
}

}  // namespace
}  // namespace dirweave
