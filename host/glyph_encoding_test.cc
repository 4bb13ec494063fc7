#include "host/glyph_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace dirweave {
namespace {

std::string Encoded(std::uint8_t glyph, Charset charset) {
  std::string out;
  AppendGlyph(out, glyph, charset);
  return out;
}

TEST(GlyphEncoding, EachCharsetHasItsForm) {
  struct Case {
    std::uint8_t glyph;
    std::string utf8;
    std::string cp437;
    std::string ascii;
  };
  const Case cases[] = {
      {'A', "A", "A", "A"},
      {0, " ", " ", " "},
      {1, "\xE2\x98\xBA", "?", "?"},
      {27, "\xE2\x86\x90", "?", "?"},
      {127, "\xE2\x8C\x82", "?", "?"},
      {130, "\xC3\xA9", "\x82", "?"},
      {155, "\xC2\xA2", "\x9B", "?"},
      {196, "\xE2\x94\x80", "\xC4", "-"},
      {218, "\xE2\x94\x8C", "\xDA", "+"},
      {177, "\xE2\x96\x92", "\xB1", "#"},
      {255, "\xC2\xA0", "\xFF", "?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encoded(c.glyph, Charset::kUtf8), c.utf8) << int{c.glyph};
    EXPECT_EQ(Encoded(c.glyph, Charset::kCp437), c.cp437) << int{c.glyph};
    EXPECT_EQ(Encoded(c.glyph, Charset::kAscii), c.ascii) << int{c.glyph};
  }
}

TEST(GlyphEncoding, NoGlyphIsSentAsAControlByte) {
  for (Charset charset : {Charset::kUtf8, Charset::kCp437, Charset::kAscii}) {
    for (int glyph = 0; glyph <= 255; ++glyph) {
      const std::string bytes = Encoded(static_cast<std::uint8_t>(glyph), charset);
      ASSERT_FALSE(bytes.empty());
      const auto first = static_cast<unsigned char>(bytes[0]);
      EXPECT_TRUE(first >= 0x20 && first != 0x7F) << glyph;
    }
  }
}

TEST(GlyphEncoding, ByteCountMatchesTheBytesAppended) {
  for (Charset charset : {Charset::kUtf8, Charset::kCp437, Charset::kAscii}) {
    for (int glyph = 0; glyph <= 255; ++glyph) {
      const auto g = static_cast<std::uint8_t>(glyph);
      EXPECT_EQ(GlyphByteCount(g, charset), Encoded(g, charset).size()) << glyph;
    }
  }
}

TEST(GlyphEncoding, OnlyZeroAndThirtyTwoAreBlank) {
  for (int glyph = 0; glyph <= 255; ++glyph) {
    EXPECT_EQ(IsBlankGlyph(static_cast<std::uint8_t>(glyph)), glyph == 0 || glyph == 32) << glyph;
  }
}

}  // namespace
}  // namespace dirweave
