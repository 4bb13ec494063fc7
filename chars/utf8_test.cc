#include "chars/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dirweave {
namespace {

using Step = Utf8Reader::Step;

TEST(Utf8, EncodesEveryLength) {
  struct Case {
    char32_t character;
    std::string bytes;
  };
  const Case cases[] = {
      {U'A', "A"},
      {U'\u00E9', "\xC3\xA9"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u2500', "\xE2\x94\x80"},
      {U'\uFFFD', "\xEF\xBF\xBD"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendUtf8(out, c.character);
    EXPECT_EQ(out, c.bytes);
  }
}

/// Feeds `bytes` and returns the steps.
std::vector<Step> Steps(Utf8Reader& reader, const std::string& bytes) {
  std::vector<Step> steps;
  for (char c : bytes) steps.push_back(reader.Feed(static_cast<std::uint8_t>(c)));
  return steps;
}

TEST(Utf8, ReadsWhatItEncodes) {
  for (char32_t character : {U'\x41', U'\u00E9', U'\u2302', U'\U0001F600', U'\U0010FFFF'}) {
    std::string bytes;
    AppendUtf8(bytes, character);
    Utf8Reader reader;
    const std::vector<Step> steps = Steps(reader, bytes);
    EXPECT_EQ(steps.back(), Step::kComplete);
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) EXPECT_EQ(steps[i], Step::kNeedMore);
    EXPECT_EQ(reader.character(), character);
    EXPECT_FALSE(reader.Pending());
  }
}

TEST(Utf8, RejectsWhatIsNoCharacter) {
  const std::string cases[] = {
      "\x80",              // stray continuation byte
      "\xC0\x80",          // overlong NUL (C0 can never start a character)
      "\xE0\x80\x80",      // overlong three-byte form
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xF5",              // cannot occur
      "\xFF",
  };
  for (const std::string& bytes : cases) {
    Utf8Reader reader;
    EXPECT_EQ(Steps(reader, bytes).back(), Step::kInvalid) << testing::PrintToString(bytes);
    EXPECT_FALSE(reader.Pending());
  }
}

TEST(Utf8, AByteThatBreaksACharacterIsLeftForTheCaller) {
  Utf8Reader reader;
  EXPECT_EQ(reader.Feed(0xE2), Step::kNeedMore);
  EXPECT_TRUE(reader.Pending());
  EXPECT_EQ(reader.Feed('A'), Step::kBroken);
  EXPECT_FALSE(reader.Pending());
  EXPECT_EQ(reader.Feed('A'), Step::kComplete);
  EXPECT_EQ(reader.character(), U'A');
}

TEST(Utf8, ResetForgetsAnUnfinishedCharacter) {
  Utf8Reader reader;
  reader.Feed(0xC3);
  reader.Reset();
  EXPECT_FALSE(reader.Pending());
  EXPECT_EQ(reader.Feed('x'), Step::kComplete);
}

TEST(Utf8, WellFormedTextsAreWholeCharactersOnly) {
  struct Case {
    std::string text;
    bool wellFormed;
  };
  const Case cases[] = {
      {"", true},
      {"plain ASCII\t\r\n", true},
      {"Caf\xC3\xA9 \xE2\x95\x90 \xF0\x9F\x98\x80", true},
      {"Caf\x82", false},           // a code page 437 letter
      {"\xC4\xC4\xCD\xCD", false},  // box runs: no continuation bytes after the lead
      {"\xC3", false},              // cut after the lead byte
      {"\xE2\x95", false},          // cut inside a three-byte character
      {"\xA9", false},              // a stray continuation byte
      {"\xC0\xAF", false},          // overlong
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(IsWellFormedUtf8(c.text), c.wellFormed) << c.text;
}

}  // namespace
}  // namespace dirweave
