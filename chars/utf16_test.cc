#include "chars/utf16.h"

#include <gtest/gtest.h>

namespace dirweave {
namespace {

TEST(Utf16, SurrogateHalvesAreToldApartAtTheirBounds) {
  struct Case {
    char16_t unit;
    bool high;
    bool low;
  };
  const Case cases[] = {
      {u'\uD7FF', false, false}, {0xD800, true, false},     {0xDBFF, true, false},
      {0xDC00, false, true},     {0xDFFF, false, true},     {u'\uE000', false, false},
      {u'a', false, false},      {u'\uFFFF', false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsHighSurrogate(c.unit), c.high) << std::hex << int{c.unit};
    EXPECT_EQ(IsLowSurrogate(c.unit), c.low) << std::hex << int{c.unit};
  }
}

TEST(Utf16, APairStandsForOneCharacterPastTheFirstPlane) {
  struct Case {
    char16_t high;
    char16_t low;
    char32_t character;
  };
  const Case cases[] = {
      {0xD800, 0xDC00, U'\U00010000'}, {0xD83D, 0xDE00, U'\U0001F600'},
      {0xD800, 0xDFFF, U'\U000103FF'}, {0xDBFF, 0xDC00, U'\U0010FC00'},
      {0xDBFF, 0xDFFF, U'\U0010FFFF'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharacterOfSurrogates(c.high, c.low), c.character)
        << std::hex << int{c.high} << " " << int{c.low};
  }
}

}  // namespace
}  // namespace dirweave
