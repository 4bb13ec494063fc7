#include "host/redirected_key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/error_numbers.h"
#include "errors/testing/error_of.h"
#include "host/testing/redirected_keys_of.h"

namespace dirweave {
namespace {

Key Char(int character) { return Key::Char(static_cast<std::uint8_t>(character)); }

struct DecodeCase {
  const char* what;
  std::string bytes;
  std::vector<Key> keys;
};

TEST(RedirectedKeyDecoder, Utf8InputGivesTheKeysOfItsCharacters) {
  const Key enter = Key::Of(KeyKind::kEnter);
  const DecodeCase cases[] = {
      {"plain ASCII and Enter", "ab\r", {Char('a'), Char('b'), enter}},
      {"two-byte letter", "\xC3\xA9", {Char(130)}},
      {"three-byte box line", "\xE2\x95\x90", {Char(205)}},
      {"look-alike beta", "\xCE\xB2", {Char(225)}},
      {"no code page 437 form: refused", "\xE2\x82\xAC", {Key::Of(KeyKind::kRefused)}},
      {"code page 437 bytes: themselves", "\x82\xCD\xC4", {Char(0x82), Char(0xCD), Char(0xC4)}},
      {"lead byte before Enter", "\xC3\r", {Char(0xC3), enter}},
      {"broken sequence, then a good one", "\xE2\xC3\xA9", {Char(0xE2), Char(130)}},
      {"overlong", "\xC0\xAF", {Char(0xC0), Char(0xAF)}},
      {"surrogate", "\xED\xA0\x80", {Char(0xED), Char(0xA0), Char(0x80)}},
      {"cut by the end of the input",
       "x\xF0\x9F\x98",
       {Char('x'), Char(0xF0), Char(0x9F), Char(0x98)}},
      {"graphic form of a control glyph", "\xE2\x98\xBA", {Char(1)}},
  };
  for (const DecodeCase& c : cases)
    EXPECT_EQ(test::RedirectedKeysOf(Charset::kUtf8, c.bytes), c.keys) << c.what;
}

TEST(RedirectedKeyDecoder, OtherCharsetsTakeEachByteAsItsKey) {
  for (const Charset charset : {Charset::kCp437, Charset::kAscii}) {
    EXPECT_EQ(test::RedirectedKeysOf(charset, "\xC3\xA9\r"),
              (std::vector<Key>{Char(0xC3), Char(0xA9), Key::Of(KeyKind::kEnter)}));
  }
}

TEST(RedirectedKeyDecoder, BeforeEachReadTheReadyKeysThenAtTheEndTheHeldBytesThenError62) {
  RedirectedKeyDecoder decoder(Charset::kUtf8);
  for (const char byte : std::string("a\xC3")) decoder.Feed(static_cast<std::uint8_t>(byte));
  EXPECT_EQ(decoder.NextKeyBeforeRead(false), Char('a'));
  EXPECT_EQ(decoder.NextKeyBeforeRead(false), std::nullopt) << "the sequence may still go on";
  EXPECT_EQ(decoder.NextKeyBeforeRead(true), Char(0xC3)) << "the input ended inside it";
  EXPECT_EQ(test::ErrorOf([&] { decoder.NextKeyBeforeRead(true); }), error_number::kInputPastEnd);
}

}  // namespace
}  // namespace dirweave
