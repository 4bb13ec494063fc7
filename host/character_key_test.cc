#include "host/character_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/key_decoder.h"
#include "host/redirected_key_decoder.h"
#include "host/testing/redirected_keys_of.h"

namespace dirweave {
namespace {

Key Char(int character) { return Key::Char(static_cast<std::uint8_t>(character)); }
const Key kRefused = Key::Of(KeyKind::kRefused);
const Key kEnter = Key::Of(KeyKind::kEnter);

/// The keys a terminal's bytes give, the wait for a sequence's end passed after the last one.
std::vector<Key> Typed(Charset charset, const std::string& bytes) {
  const KeyDecoder::Time now{};
  KeyDecoder decoder(charset);
  for (const char byte : bytes) decoder.Feed(static_cast<std::uint8_t>(byte), now);
  decoder.Expire(now + KeyDecoder::kSequenceWait);
  std::vector<Key> keys;
  while (const std::optional<Key> key = decoder.TakeKey()) keys.push_back(*key);
  return keys;
}

struct CharacterCase {
  const char* what;
  char32_t character;
  const char* utf8;
  Key key;
};

const CharacterCase kCases[] = {
    {"euro sign", U'\u20AC', "\xE2\x82\xAC", kRefused},
    {"en dash", U'\u2013', "\xE2\x80\x93", kRefused},
    {"left double quotation mark", U'\u201C', "\xE2\x80\x9C", kRefused},
    {"emoji", U'\U0001F600', "\xF0\x9F\x98\x80", kRefused},
    {"CJK ideograph", U'\u4E2D', "\xE4\xB8\xAD", kRefused},
    {"C1 control", U'\u0085', "\xC2\x85", kRefused},
    {"e acute", U'\u00E9', "\xC3\xA9", Char(130)},
    {"light shade", U'\u2591', "\xE2\x96\x91", Char(176)},
    {"look-alike beta", U'\u03B2', "\xCE\xB2", Char(225)},
};

TEST(KeyForCharacter, CodePage437TypesItsCharacterAndEverythingElseIsRefused) {
  for (const CharacterCase& c : kCases) EXPECT_EQ(KeyForCharacter(c.character), c.key) << c.what;
  EXPECT_EQ(KeyForCharacter(U'a'), Char('a'));
  EXPECT_EQ(KeyForCharacter(U'\r'), kEnter);
}

// Inside a line, typed or redirected alike: the character's key stands alone between its
// neighbours, so a refused one leaves the rest of the line and its end where they were.
TEST(KeyForCharacter, TypedAndRedirectedUtf8GiveTheSameKeysInTheirLine) {
  for (const CharacterCase& c : kCases) {
    const std::string line = std::string("a") + c.utf8 + "b\r";
    const std::vector<Key> expected = {Char('a'), c.key, Char('b'), kEnter};
    EXPECT_EQ(Typed(Charset::kUtf8, line), expected) << c.what << ", typed";
    EXPECT_EQ(test::RedirectedKeysOf(Charset::kUtf8, line), expected) << c.what << ", redirected";
  }
}

// Under a code page 437 locale the same bytes are code page 437 characters, typed or
// redirected, one key per byte.
TEST(KeyForCharacter, UnderCodePage437EachByteTypesItself) {
  for (const CharacterCase& c : kCases) {
    std::vector<Key> expected;
    for (const char* byte = c.utf8; *byte != '\0'; ++byte) expected.push_back(Char(*byte & 0xFF));
    EXPECT_EQ(Typed(Charset::kCp437, c.utf8), expected) << c.what << ", typed";
    EXPECT_EQ(test::RedirectedKeysOf(Charset::kCp437, c.utf8), expected)
        << c.what << ", redirected";
  }
}

}  // namespace
}  // namespace dirweave
