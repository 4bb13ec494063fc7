/*
 * Tests the packing and unpacking of screen attributes. A table of bytes is read into foreground,
 * background and blink; two further tests pack colours, one folding bright backgrounds, the other
 * taking all 256 bytes apart and building them again.
 */
#include "screen/colour_attribute.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace dirweave {
namespace {

using colour_attribute::BackgroundOf;
using colour_attribute::Blinks;
using colour_attribute::ForegroundOf;
using colour_attribute::Of;
using colour_attribute::SetColourForegroundOf;

struct PartsCase {
  std::uint8_t attribute;
  int foreground;
  int background;
  bool blinks;
};

// GoogleTest calls this to describe a failing case; int{} makes the byte print as a number, not as
// a character.
void PrintTo(const PartsCase& c, std::ostream* out) { *out << "attribute " << int{c.attribute}; }

class AttributePartsTest : public testing::TestWithParam<PartsCase> {};

TEST_P(AttributePartsTest, ReadsForegroundBackgroundAndBlink) {
  const PartsCase& c = GetParam();
  EXPECT_EQ(ForegroundOf(c.attribute), c.foreground);
  EXPECT_EQ(BackgroundOf(c.attribute), c.background);
  EXPECT_EQ(Blinks(c.attribute), c.blinks);
}

INSTANTIATE_TEST_SUITE_P(Attributes, AttributePartsTest,
                         testing::Values(PartsCase{0x07, 7, 0, false},
                                         PartsCase{0x1E, 14, 1, false},
                                         PartsCase{0x4E, 14, 4, false},
                                         PartsCase{0x70, 0, 7, false}, PartsCase{0x8F, 15, 0, true},
                                         PartsCase{0xFF, 15, 7, true}),
                         [](const testing::TestParamInfo<PartsCase>& tested) {
                           return "Attribute" + std::to_string(tested.param.attribute);
                         });

// 9 & 7 is 1, so background 9 packs as 1; 31 on 15 gives 0x80 | 0x70 | 0x0F = 0xFF.
TEST(ColourAttributeTest, FoldsBrightBackgroundsOntoTheirDarkOnes) {
  EXPECT_EQ(Of(14, 9), Of(14, 1));
  EXPECT_EQ(Of(31, 15), 0xFF);
}

TEST(ColourAttributeTest, EveryAttributeIsMadeAgainFromWhatIsReadOutOfIt) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the loop.
  for (int value = 0; value <= 0xFF; ++value) {
    const auto attribute = static_cast<std::uint8_t>(value);
    EXPECT_EQ(Of(SetColourForegroundOf(attribute), BackgroundOf(attribute)), attribute)
        << "attribute " << value;
  }
}

}  // namespace
}  // namespace dirweave
