/*
 * Paints a made-up terminal screenshot of the form pixel by pixel and feeds it to
 * CheckFormPicture, first intact and then with one cell spoiled at a time. Form builds a fresh
 * picture for each use, so one spoiled cell never reaches the next case. The last test hands
 * ReadPpm small byte strings, one well formed and two it must refuse.
 */
#include "tests/terminals/form_picture.h"

#include <gtest/gtest.h>

namespace dirweave::terminals {
namespace {

// Both sizes are odd, so a cell has a true middle: integer division gives pixel column 3 of 7 and
// pixel row 7 of 15, where LineInCell draws.
constexpr int kCellWidth = 7;
constexpr int kCellHeight = 15;
constexpr int kLeft = 3;
constexpr int kTop = 5;

struct Colour {
  std::uint8_t r, g, b;
};
constexpr Colour kBlue{0, 0, 205};
constexpr Colour kYellow{255, 255, 0};
constexpr Colour kGrey{229, 229, 229};
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kWhite{255, 255, 255};

void Paint(Picture& picture, int x, int y, Colour colour) {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                          static_cast<std::size_t>(x)) *
                         3;
  picture.rgb[at] = colour.r;
  picture.rgb[at + 1] = colour.g;
  picture.rgb[at + 2] = colour.b;
}

// Rows and columns count from 1, as in the checker's messages; cell 1,1 covers x 3 to 9 and y 5 to
// 19.
void PaintCell(Picture& picture, int row, int column, Colour colour) {
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      Paint(picture, kLeft + (column - 1) * kCellWidth + x, kTop + (row - 1) * kCellHeight + y,
            colour);
    }
  }
}

void LineInCell(Picture& picture, int row, int column, bool horizontal) {
  const int x0 = kLeft + (column - 1) * kCellWidth;
  const int y0 = kTop + (row - 1) * kCellHeight;
  for (int i = 0; i < (horizontal ? kCellWidth : kCellHeight); ++i) {
    Paint(picture, horizontal ? x0 + i : x0 + kCellWidth / 2,
          horizontal ? y0 + kCellHeight / 2 : y0 + i, kYellow);
  }
}

/// The form as a terminal with a white border around its window shows it.
Picture Form() {
  Picture picture;
  picture.width = kLeft * 2 + 80 * kCellWidth + 20;
  // The extra 20 pixels leave white to the right and below, so the grid neither starts at the
  // picture's corner nor fills it.
  picture.height = kTop * 2 + 25 * kCellHeight + 20;
  picture.rgb.assign(static_cast<std::size_t>(picture.width * picture.height * 3), 0);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) Paint(picture, x, y, kWhite);
  }
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      PaintCell(picture, row, column, row <= 12 ? kBlue : row == 13 ? kGrey : kBlack);
      const bool across = row == 1 || row == 3 || row == 12;
      // The line must follow PaintCell, which fills the whole cell and would wipe it out. Rows 1,
      // 3 and 12 get the horizontal line in columns 1 and 80 too, so corners hold no vertical one.
      if (row <= 12 && across) LineInCell(picture, row, column, true);
      if (row <= 12 && !across && (column == 1 || column == 80)) {
        LineInCell(picture, row, column, false);
      }
    }
  }
  return picture;
}

TEST(FormPicture, TheFormAsItShouldBeShowsNoFault) { EXPECT_EQ(CheckFormPicture(Form()), ""); }

TEST(FormPicture, EachWrongCellIsNamed) {
  struct Case {
    const char* what;
    void (*spoil)(Picture&);
    const char* fault;
  };
  const Case cases[] = {
      {"grey below the contact row", [](Picture& p) { PaintCell(p, 20, 5, kGrey); },
       "cell 20,5 is not mostly black"},
      {"black in the contact row", [](Picture& p) { PaintCell(p, 13, 40, kBlack); },
       "cell 13,40 is not mostly light grey"},
      {"a frame side without its line", [](Picture& p) { PaintCell(p, 5, 80, kBlue); },
       "cell 5,80 holds no vertical line"},
      {"the separator broken", [](Picture& p) { PaintCell(p, 3, 40, kBlue); },
       "cell 3,40 holds no horizontal line"},
      {"a glyph in the answer area", [](Picture& p) { LineInCell(p, 6, 50, false); },
       "cell 6,50 is not mostly blue"},
  };
  for (const Case& c : cases) {
    Picture picture = Form();
    c.spoil(picture);
    EXPECT_NE(CheckFormPicture(picture).find(c.fault), std::string::npos) << c.what;
  }
}

TEST(FormPicture, APictureWithoutBlueIsNoForm) {
  Picture picture = Form();
  for (int row = 1; row <= 12; ++row) {
    for (int column = 1; column <= 80; ++column) PaintCell(picture, row, column, kBlack);
  }
  EXPECT_EQ(CheckFormPicture(picture), "no blue area");
}

TEST(FormPicture, PpmBytesAreRead) {
  // Two pixels by one need six bytes. None is zero, because appending a C string would stop there.
  const std::string bytes = std::string("P6\n2 1\n255\n") + "\x01\x02\x03\x04\x05\x06";
  const std::optional<Picture> picture = ReadPpm(bytes);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 2);
  EXPECT_EQ(picture->rgb[5], 6);
  // One byte where six are due must be refused, not padded.
  EXPECT_FALSE(ReadPpm("P6\n2 1\n255\n\x01").has_value());
  EXPECT_FALSE(ReadPpm("P3\n1 1\n255\n1 2 3").has_value());
}

}  // namespace
}  // namespace dirweave::terminals
