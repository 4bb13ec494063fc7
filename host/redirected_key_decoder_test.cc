#include "host/redirected_key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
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

/// `text` as UTF-16 little-endian bytes after the mark FF FE; `mark` false leaves the mark out.
std::string Le(std::u16string_view text, bool mark = true) {
  std::string bytes = mark ? "\xFF\xFE" : "";
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

/// `text` as UTF-16 big-endian bytes after the mark FE FF.
std::string Be(std::u16string_view text) {
  std::string bytes = "\xFE\xFF";
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
  }
  return bytes;
}

TEST(RedirectedKeyDecoder, AByteOrderMarkAtTheStartNamesTheEncoding) {
  const Key enter = Key::Of(KeyKind::kEnter);
  const Key ctrlJ = Key::Of(KeyKind::kCtrlEnter);
  const Key refused = Key::Of(KeyKind::kRefused);
  const DecodeCase cases[] = {
      {"UTF-16 LE, CR LF", Le(u"a\r\n"), {Char('a'), enter, ctrlJ}},
      {"UTF-16 BE, CR LF", Be(u"a\r\n"), {Char('a'), enter, ctrlJ}},
      {"UTF-16 LE, code page 437 characters",
       Le(u"\u00E9\u2550\u03B2"),
       {Char(130), Char(205), Char(225)}},
      {"UTF-16 BE, code page 437 characters", Be(u"\u00E9\u2550"), {Char(130), Char(205)}},
      {"UTF-16, a character code page 437 lacks", Le(u"\u20ACx"), {refused, Char('x')}},
      {"UTF-16, the bytes of CR LF are one unit", Le(u"\u0A0D"), {refused}},
      {"UTF-16, a surrogate pair is one character", Le(u"\U0001F600x"), {refused, Char('x')}},
      {"UTF-16 BE, a surrogate pair", Be(u"\U0001F600x"), {refused, Char('x')}},
      {"UTF-16, a first half before a letter", Le(u"\xD83Dx"), {refused, Char('x')}},
      {"UTF-16, a first half before a pair", Le(u"\xD83D\U0001F600"), {refused, refused}},
      {"UTF-16, a second half alone", Le(u"\xDE00x"), {refused, Char('x')}},
      {"UTF-16, a first half at the end", Le(u"x\xD83D"), {Char('x'), refused}},
      {"UTF-16, an odd last byte", Le(u"x") + "y", {Char('x'), refused}},
      {"UTF-16, control characters as their bytes",
       Le(u"\t\x01"),
       {Key::Of(KeyKind::kTab), Char(1)}},
      {"UTF-16, a mark again is a character", Le(u"\uFEFFx"), {refused, Char('x')}},
      {"the mark alone", "\xFF\xFE", {}},
      {"UTF-8 mark", "\xEF\xBB\xBF\xC3\xA9\r", {Char(130), enter}},
      {"UTF-8 mark alone", "\xEF\xBB\xBF", {}},
      {"only the first bytes count", "a\xFF\xFE", {Char('a'), Char(0xFF), Char(0xFE)}},
      {"a start like half a mark",
       "\xFF"
       "a",
       {Char(0xFF), Char('a')}},
      {"a start like two thirds of a mark",
       "\xEF\xBB"
       "a",
       {Char(0xEF), Char(0xBB), Char('a')}},
      {"half a mark, then the end", "\xFE", {Char(0xFE)}},
      {"UTF-16 without its mark: bytes", Le(u"a", false), {Char('a'), KeyForByte(0)}},
  };
  for (const DecodeCase& c : cases)
    EXPECT_EQ(test::RedirectedKeysOf(Charset::kUtf8, c.bytes), c.keys) << c.what;
}

TEST(RedirectedKeyDecoder, AMarkNamesTheEncodingUnderEveryLocale) {
  for (const Charset charset : {Charset::kCp437, Charset::kAscii}) {
    EXPECT_EQ(test::RedirectedKeysOf(charset, Le(u"\u00E9\r")),
              (std::vector<Key>{Char(130), Key::Of(KeyKind::kEnter)}));
    EXPECT_EQ(test::RedirectedKeysOf(charset, Be(u"\u00E9")), (std::vector<Key>{Char(130)}));
    EXPECT_EQ(test::RedirectedKeysOf(charset, "\xEF\xBB\xBF\xC3\xA9"),
              (std::vector<Key>{Char(130)}));
  }
}

TEST(RedirectedKeyDecoder, InUtf16TheEnterOfAnAnswerIsReadyWithoutAByteAfterIt) {
  for (const std::string& input : {Le(u"a\r"), Be(u"a\r")}) {
    RedirectedKeyDecoder decoder(Charset::kUtf8);
    std::vector<Key> keys;
    for (const char byte : input) {
      EXPECT_EQ(decoder.NextKeyBeforeRead(false), std::nullopt) << "a key before its last byte";
      decoder.Feed(static_cast<std::uint8_t>(byte));
      while (const std::optional<Key> key = decoder.NextKeyBeforeRead(false)) keys.push_back(*key);
    }
    EXPECT_EQ(keys, (std::vector<Key>{Char('a'), Key::Of(KeyKind::kEnter)}));
  }
}

TEST(RedirectedKeyDecoder, AUtf16InputThatEndsInsideAUnitGivesTheRefusedKeyThenError62) {
  RedirectedKeyDecoder decoder(Charset::kUtf8);
  for (const char byte : Le(u"a") + "b") decoder.Feed(static_cast<std::uint8_t>(byte));
  EXPECT_EQ(decoder.NextKeyBeforeRead(false), Char('a'));
  EXPECT_EQ(decoder.NextKeyBeforeRead(false), std::nullopt);
  EXPECT_EQ(decoder.NextKeyBeforeRead(true), Key::Of(KeyKind::kRefused));
  EXPECT_EQ(test::ErrorOf([&] { decoder.NextKeyBeforeRead(true); }), error_number::kInputPastEnd);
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
