/*
 * Checks the conversions between code page 437 glyphs, Unicode and ASCII, with picked values and
 * with loops over the byte range. The picked glyphs pin the forward table; the round trip then
 * shows that the reverse lookup agrees with it for the remaining glyphs too.
 */
#include "chars/cp437.h"

#include <gtest/gtest.h>

#include <string>

#include "chars/utf8.h"

namespace dirweave {
namespace {

TEST(Cp437, GlyphsHaveTheirUnicodeForms) {
  struct Case {
    std::uint8_t glyph;
    char32_t character;
  };
  const Case cases[] = {
      {0, U' '},        {1, U'\u263A'},   {8, U'\u25D8'},   {13, U'\u266A'},  {20, U'\u00B6'},
      {27, U'\u2190'},  {31, U'\u25BC'},  {32, U' '},       {65, U'A'},       {126, U'~'},
      {127, U'\u2302'}, {128, U'\u00C7'}, {130, U'\u00E9'}, {158, U'\u20A7'}, {176, U'\u2591'},
      {179, U'\u2502'}, {191, U'\u2510'}, {192, U'\u2514'}, {196, U'\u2500'}, {217, U'\u2518'},
      {218, U'\u250C'}, {219, U'\u2588'}, {225, U'\u00DF'}, {230, U'\u00B5'}, {254, U'\u25A0'},
      {255, U'\u00A0'},
  };
  for (const Case& c : cases) {
    // The braces widen the glyph to int so that a failure prints its number; streamed as it is, it
    // would print as a character.
    EXPECT_EQ(Cp437ToUnicode(c.glyph), c.character) << int{c.glyph};
  }
}

TEST(Cp437, EveryGlyphButTheBlankZeroComesBackFromItsUnicodeForm) {
  // Starts at 1 because glyph 0 gives U+0020, which comes back as 32.
  for (int glyph = 1; glyph <= 255; ++glyph) {
    const auto back = Cp437FromUnicode(Cp437ToUnicode(static_cast<std::uint8_t>(glyph)));
    // Ends the test on an empty result, before the next line dereferences it.
    ASSERT_TRUE(back.has_value()) << glyph;
    EXPECT_EQ(*back, glyph);
  }
}

TEST(Cp437, ControlCharactersAndUnknownCharactersHaveNoGlyph) {
  // U+0080 and U+009B have the numbers of glyphs 128 and 155, so a lookup that passed small values
  // through unchanged would fail here.
  for (char32_t character : {U'\0', U'\x01', U'\x1B', U'\x1F', U'\x7F', U'\u0080', U'\u009B',
                             U'\u20AC', U'\u4E00', U'\U0001F600'}) {
    EXPECT_FALSE(Cp437FromUnicode(character).has_value()) << static_cast<std::uint32_t>(character);
  }
}

TEST(Cp437, LookAlikesGiveTheGlyphTheyResemble) {
  // Several characters may share a glyph: 225 itself gives U+00DF, yet U+03B2 leads to it as well.
  EXPECT_EQ(Cp437FromUnicode(U'\u03B2'), 225);
  EXPECT_EQ(Cp437FromUnicode(U'\u03BC'), 230);
  EXPECT_EQ(Cp437FromUnicode(U'\u2126'), 234);
  EXPECT_EQ(Cp437FromUnicode(U'\u2205'), 237);
  EXPECT_EQ(Cp437FromUnicode(U'\u2208'), 238);
}

TEST(Cp437, AsciiStandInsKeepFramesReadable) {
  struct Case {
    std::uint8_t glyph;
    char standIn;
  };
  const Case cases[] = {
      {0, ' '},   {32, ' '},  {'A', 'A'}, {126, '~'}, {127, '?'}, {1, '?'},   {31, '?'},
      {196, '-'}, {205, '-'}, {179, '|'}, {186, '|'}, {218, '+'}, {191, '+'}, {192, '+'},
      {217, '+'}, {195, '+'}, {180, '+'}, {197, '+'}, {206, '+'}, {176, '#'}, {177, '#'},
      {178, '#'}, {219, '#'}, {223, '#'}, {254, '#'}, {130, '?'}, {225, '?'}, {255, '?'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AsciiStandIn(c.glyph), c.standIn) << int{c.glyph};
  }
}

TEST(Cp437, EveryStandInIsPrintableAscii) {
  for (int glyph = 0; glyph <= 255; ++glyph) {
    const char standIn = AsciiStandIn(static_cast<std::uint8_t>(glyph));
    // Both bounds are needed: a byte from 128 on is negative where char is signed and fails here,
    // and fails the upper bound where char is unsigned.
    EXPECT_GE(standIn, ' ') << glyph;
    EXPECT_LE(standIn, '~') << glyph;
  }
}

}  // namespace
}  // namespace dirweave
