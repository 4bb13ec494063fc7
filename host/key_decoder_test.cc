#include "host/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dirweave {
namespace {

using namespace std::chrono_literals;
using Time = KeyDecoder::Time;

constexpr Time kStart{std::chrono::seconds(1000)};

Key Of(KeyKind kind) { return Key::Of(kind); }
Key Char(int character) { return Key::Char(static_cast<std::uint8_t>(character)); }

std::string Name(const Key& key) {
  if (key.kind == KeyKind::kCharacter) return "Char(" + std::to_string(key.character) + ")";
  return "Kind(" + std::to_string(static_cast<int>(key.kind)) + ")";
}

std::vector<Key> Drain(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (const auto key = decoder.TakeKey()) keys.push_back(*key);
  return keys;
}

/// Feeds all bytes at once, then lets any pending sequence's wait pass.
std::vector<Key> Decode(const std::string& bytes, Charset charset = Charset::kUtf8) {
  KeyDecoder decoder(charset);
  for (char c : bytes) decoder.Feed(static_cast<std::uint8_t>(c), kStart);
  decoder.Expire(kStart + KeyDecoder::kSequenceWait);
  return Drain(decoder);
}

struct Case {
  const char* what;
  std::string bytes;
  std::vector<Key> keys;
};

void ExpectDecodes(const std::vector<Case>& cases, Charset charset = Charset::kUtf8) {
  for (const Case& c : cases) {
    const std::vector<Key> keys = Decode(c.bytes, charset);
    std::string got;
    for (const Key& key : keys) got += Name(key) + " ";
    EXPECT_EQ(keys, c.keys) << c.what << " " << testing::PrintToString(c.bytes) << " gave " << got;
  }
}

TEST(KeyDecoder, PlainBytesAreTheKeysThatGiveThem) {
  ExpectDecodes({
      {"letter", "a", {Char('a')}},
      {"Enter", "\r", {Of(KeyKind::kEnter)}},
      {"Ctrl+J", "\n", {Of(KeyKind::kCtrlEnter)}},
      {"Tab", "\t", {Of(KeyKind::kTab)}},
      {"DEL is Backspace", "\x7f", {Of(KeyKind::kBackspace)}},
      {"BS is Backspace", "\b", {Of(KeyKind::kBackspace)}},
      {"Ctrl+C", "\x03", {Of(KeyKind::kBreak)}},
      {"Ctrl+S and Ctrl+Q type", "\x13\x11", {Char(19), Char(17)}},
      {"Ctrl+Z types", "\x1a", {Char(26)}},
      {"Ctrl+backslash", "\x1c", {Of(KeyKind::kRight)}},
      {"Ctrl+U", "\x15", {Of(KeyKind::kEscape)}},
      {"Ctrl+Space", std::string(1, '\0'), {Of(KeyKind::kRefused)}},
      {"text", "ab c", {Char('a'), Char('b'), Char(' '), Char('c')}},
  });
}

TEST(KeyDecoder, CursorKeysInEveryTerminalsForm) {
  ExpectDecodes({
      {"Left", "\x1b[D", {Of(KeyKind::kLeft)}},
      {"Right", "\x1b[C", {Of(KeyKind::kRight)}},
      {"Up", "\x1b[A", {Of(KeyKind::kRefused)}},
      {"Down", "\x1b[B", {Of(KeyKind::kRefused)}},
      {"Ctrl+Left, PuTTY", "\x1bOD", {Of(KeyKind::kWordLeft)}},
      {"Ctrl+Right, PuTTY", "\x1bOC", {Of(KeyKind::kWordRight)}},
      {"Ctrl+Up, PuTTY", "\x1bOA", {Of(KeyKind::kOther)}},
      {"Ctrl+Down, PuTTY", "\x1bOB", {Of(KeyKind::kOther)}},
      {"Left, SS3 with modifier 1", "\x1bO1D", {Of(KeyKind::kLeft)}},
      {"Ctrl+Left, xterm", "\x1b[1;5D", {Of(KeyKind::kWordLeft)}},
      {"Ctrl+Right, xterm", "\x1b[1;5C", {Of(KeyKind::kWordRight)}},
      {"Ctrl+Shift+Left", "\x1b[1;6D", {Of(KeyKind::kWordLeft)}},
      {"Ctrl+Left, rxvt", "\x1bOd", {Of(KeyKind::kWordLeft)}},
      {"Ctrl+Right, rxvt", "\x1bOc", {Of(KeyKind::kWordRight)}},
      {"Ctrl+Left, old xterm", "\x1bO5D", {Of(KeyKind::kWordLeft)}},
      {"Shift+Left", "\x1b[1;2D", {Of(KeyKind::kOther)}},
      {"Shift+Left, rxvt", "\x1b[d", {Of(KeyKind::kOther)}},
      {"Alt+Left", "\x1b[1;3D", {Of(KeyKind::kOther)}},
      {"Alt+Left, rxvt", "\x1b\x1b[D", {Of(KeyKind::kOther)}},
      {"Ctrl+Up", "\x1b[1;5A", {Of(KeyKind::kOther)}},
      {"keypad centre", "\x1b[E", {Of(KeyKind::kOther)}},
      {"keypad centre, Linux", "\x1b[G", {Of(KeyKind::kOther)}},
  });
}

TEST(KeyDecoder, HomeAndEndInAllTheirForms) {
  ExpectDecodes({
      {"Home CSI H", "\x1b[H", {Of(KeyKind::kHome)}},
      {"Home SS3 H", "\x1bOH", {Of(KeyKind::kHome)}},
      {"Home 1~", "\x1b[1~", {Of(KeyKind::kHome)}},
      {"Home 7~", "\x1b[7~", {Of(KeyKind::kHome)}},
      {"End CSI F", "\x1b[F", {Of(KeyKind::kEnd)}},
      {"End SS3 F", "\x1bOF", {Of(KeyKind::kEnd)}},
      {"End 4~", "\x1b[4~", {Of(KeyKind::kEnd)}},
      {"End 8~", "\x1b[8~", {Of(KeyKind::kEnd)}},
      {"Ctrl+End xterm", "\x1b[1;5F", {Of(KeyKind::kDeleteToEnd)}},
      {"Ctrl+End tilde", "\x1b[4;5~", {Of(KeyKind::kDeleteToEnd)}},
      {"Ctrl+End rxvt", "\x1b[8^", {Of(KeyKind::kDeleteToEnd)}},
      {"Ctrl+Home xterm", "\x1b[1;5H", {Of(KeyKind::kRefused)}},
      {"Ctrl+Home rxvt", "\x1b[7^", {Of(KeyKind::kRefused)}},
      {"Shift+Home rxvt", "\x1b[7$", {Of(KeyKind::kOther)}},
      {"Shift+End", "\x1b[1;2F", {Of(KeyKind::kOther)}},
  });
}

TEST(KeyDecoder, EditingAndPageKeys) {
  ExpectDecodes({
      {"Ins", "\x1b[2~", {Of(KeyKind::kInsert)}},
      {"Del", "\x1b[3~", {Of(KeyKind::kDelete)}},
      {"Shift+Del", "\x1b[3;2~", {Of(KeyKind::kOther)}},
      {"Ctrl+Del", "\x1b[3;5~", {Of(KeyKind::kOther)}},
      {"PgUp", "\x1b[5~", {Of(KeyKind::kRefused)}},
      {"PgDn", "\x1b[6~", {Of(KeyKind::kRefused)}},
      {"Ctrl+PgUp", "\x1b[5;5~", {Of(KeyKind::kRefused)}},
      {"Ctrl+PgDn rxvt", "\x1b[6^", {Of(KeyKind::kRefused)}},
      {"Alt+PgUp", "\x1b[5;3~", {Of(KeyKind::kOther)}},
      {"Shift+Tab", "\x1b[Z", {Of(KeyKind::kRefused)}},
  });
}

TEST(KeyDecoder, FunctionKeysAreSilentAloneAndRefusedWithModifiers) {
  ExpectDecodes({
      {"F1 SS3", "\x1bOP", {Of(KeyKind::kSilent)}},
      {"F4 SS3", "\x1bOS", {Of(KeyKind::kSilent)}},
      {"F1 tilde", "\x1b[11~", {Of(KeyKind::kSilent)}},
      {"F5", "\x1b[15~", {Of(KeyKind::kSilent)}},
      {"F6", "\x1b[17~", {Of(KeyKind::kSilent)}},
      {"F10", "\x1b[21~", {Of(KeyKind::kSilent)}},
      {"F11", "\x1b[23~", {Of(KeyKind::kSilent)}},
      {"F12", "\x1b[24~", {Of(KeyKind::kSilent)}},
      {"F1 Linux", "\x1b[[A", {Of(KeyKind::kSilent)}},
      {"F5 Linux", "\x1b[[E", {Of(KeyKind::kSilent)}},
      {"Shift+F1 xterm", "\x1b[1;2P", {Of(KeyKind::kRefused)}},
      {"Ctrl+F4 xterm", "\x1b[1;5S", {Of(KeyKind::kRefused)}},
      {"Shift+F1 old xterm", "\x1bO2P", {Of(KeyKind::kRefused)}},
      {"Alt+F5", "\x1b[15;3~", {Of(KeyKind::kRefused)}},
      {"Ctrl+F12", "\x1b[24;5~", {Of(KeyKind::kRefused)}},
      {"Shift+F3 Linux and rxvt", "\x1b[25~", {Of(KeyKind::kRefused)}},
      {"Shift+F10 rxvt", "\x1b[34~", {Of(KeyKind::kRefused)}},
      {"Ctrl+F1 rxvt", "\x1b[11^", {Of(KeyKind::kRefused)}},
      {"Shift+F11 rxvt", "\x1b[23$", {Of(KeyKind::kRefused)}},
      {"Alt+F1 by ESC ESC", "\x1b\x1bOP", {Of(KeyKind::kRefused)}},
  });
}

TEST(KeyDecoder, AltWithAKeyIsEscAndTheKey) {
  ExpectDecodes({
      {"Alt+a",
       "\x1b"
       "a",
       {Of(KeyKind::kRefused)}},
      {"Alt+Z", "\x1bZ", {Of(KeyKind::kRefused)}},
      {"Alt+7",
       "\x1b"
       "7",
       {Of(KeyKind::kRefused)}},
      {"Alt+minus", "\x1b-", {Of(KeyKind::kRefused)}},
      {"Alt+equals", "\x1b=", {Of(KeyKind::kRefused)}},
      {"Alt+comma", "\x1b,", {Of(KeyKind::kOther)}},
      {"Alt+Backspace", "\x1b\x7f", {Of(KeyKind::kOther)}},
      {"Alt+Enter", "\x1b\r", {Of(KeyKind::kOther)}},
      {"Alt+O alone", "\x1bO", {Of(KeyKind::kRefused)}},
      {"Alt+[ alone", "\x1b[", {Of(KeyKind::kOther)}},
  });
}

TEST(KeyDecoder, UnknownAndBrokenSequencesAreSwallowedWhole) {
  ExpectDecodes({
      {"unknown final", "\x1b[99z", {Of(KeyKind::kOther)}},
      {"unknown tilde key", "\x1b[99~", {Of(KeyKind::kOther)}},
      {"private marker", "\x1b[?1;2c", {Of(KeyKind::kOther)}},
      {"mouse report", "\x1b[<0;10;5M", {Of(KeyKind::kOther)}},
      {"intermediate byte", "\x1b[1 q", {Of(KeyKind::kOther)}},
      {"long parameters", "\x1b[" + std::string(200, '1') + "~", {Of(KeyKind::kOther)}},
      {"unknown SS3", "\x1bOz", {Of(KeyKind::kOther)}},
      {"unknown Linux key", "\x1b[[Z", {Of(KeyKind::kOther)}},
      {"broken by a control byte", "\x1b[1;\r", {Of(KeyKind::kOther), Of(KeyKind::kEnter)}},
      {"broken by a new sequence", "\x1b[1\x1b[D", {Of(KeyKind::kOther), Of(KeyKind::kLeft)}},
      {"unfinished at the end", "\x1b[1;5", {Of(KeyKind::kOther)}},
      {"text after a sequence", "\x1b[Dab", {Of(KeyKind::kLeft), Char('a'), Char('b')}},
  });
}

TEST(KeyDecoder, TwoEscapesAreTwoEscKeys) {
  ExpectDecodes({
      {"ESC ESC", "\x1b\x1b", {Of(KeyKind::kEscape), Of(KeyKind::kEscape)}},
      {"ESC ESC ESC",
       "\x1b\x1b\x1b",
       {Of(KeyKind::kEscape), Of(KeyKind::kEscape), Of(KeyKind::kEscape)}},
      {"ESC ESC a",
       "\x1b\x1b"
       "a",
       {Of(KeyKind::kEscape), Of(KeyKind::kRefused)}},
  });
}

TEST(KeyDecoder, StsEditingKeysWithTheApplicationKeypad) {
  ExpectDecodes({
      {"Del", "\x1b[3~", {Of(KeyKind::kDelete)}},
      {"Ins", "\x1b[2~", {Of(KeyKind::kInsert)}},
      {"Ctrl+End", "\x1b[1;5F", {Of(KeyKind::kDeleteToEnd)}},
      {"End", "\x1b[4~", {Of(KeyKind::kEnd)}},
      // st sends Ctrl+Home as Home: the two cannot be told apart, so it is Home.
      {"Ctrl+Home is Home", "\x1b[H", {Of(KeyKind::kHome)}},
  });
}

TEST(KeyDecoder, KittysKeysByNumber) {
  ExpectDecodes({
      {"Ctrl+Pause is the break key", "\x1b[57362;5u", {Of(KeyKind::kBreak)}},
      {"Pause", "\x1b[57362u", {Of(KeyKind::kOther)}},
      {"Enter", "\x1b[13u", {Of(KeyKind::kEnter)}},
      {"Ctrl+Enter", "\x1b[13;5u", {Of(KeyKind::kCtrlEnter)}},
      {"Shift+Enter", "\x1b[13;2u", {Of(KeyKind::kOther)}},
      {"Tab", "\x1b[9u", {Of(KeyKind::kTab)}},
      {"Shift+Tab", "\x1b[9;2u", {Of(KeyKind::kRefused)}},
      {"Esc", "\x1b[27u", {Of(KeyKind::kEscape)}},
      {"Backspace", "\x1b[127u", {Of(KeyKind::kBackspace)}},
      {"Ctrl+c", "\x1b[99;5u", {Of(KeyKind::kBreak)}},
      {"Ctrl+a types 1", "\x1b[97;5u", {Char(1)}},
      {"Ctrl+b", "\x1b[98;5u", {Of(KeyKind::kWordLeft)}},
      {"Ctrl+]", "\x1b[93;5u", {Of(KeyKind::kLeft)}},
      {"Ctrl+2", "\x1b[50;5u", {Of(KeyKind::kRefused)}},
      {"Ctrl+comma", "\x1b[44;5u", {Of(KeyKind::kOther)}},
      {"Alt+1", "\x1b[49;3u", {Of(KeyKind::kRefused)}},
      {"Alt+x", "\x1b[120;3u", {Of(KeyKind::kRefused)}},
      {"Alt+Ctrl+x", "\x1b[120;7u", {Of(KeyKind::kRefused)}},
      {"Alt+comma", "\x1b[44;3u", {Of(KeyKind::kOther)}},
      {"a", "\x1b[97u", {Char('a')}},
      {"Shift+a", "\x1b[97;2u", {Char('A')}},
      {"Shift+1", "\x1b[49;2u", {Of(KeyKind::kOther)}},
      {"past ASCII", "\x1b[233u", {Of(KeyKind::kOther)}},
      {"a control code point", "\x1b[1u", {Of(KeyKind::kOther)}},
      {"keypad 0", "\x1b[57399u", {Char('0')}},
      {"keypad point", "\x1b[57409u", {Char('.')}},
      {"keypad comma", "\x1b[57416u", {Char(',')}},
      {"Ctrl+keypad 1", "\x1b[57400;5u", {Of(KeyKind::kOther)}},
      {"keypad Left", "\x1b[57417u", {Of(KeyKind::kLeft)}},
      {"Ctrl+keypad Left", "\x1b[57417;5u", {Of(KeyKind::kWordLeft)}},
      {"keypad Delete", "\x1b[57426u", {Of(KeyKind::kDelete)}},
      {"keypad Begin", "\x1b[57427u", {Of(KeyKind::kOther)}},
      {"past the keypad", "\x1b[57428u", {Of(KeyKind::kOther)}},
      {"with event type", "\x1b[99;5:1u", {Of(KeyKind::kBreak)}},
      {"with shifted key", "\x1b[97:65;2u", {Char('A')}},
      {"Ctrl+Alt+Pause", "\x1b[57362;7u", {Of(KeyKind::kOther)}},
      {"Alt by ESC first", "\x1b\x1b[97u", {Of(KeyKind::kRefused)}},
  });
}

TEST(KeyDecoder, XtermsKeysByNumber) {
  ExpectDecodes({
      {"Ctrl+c", "\x1b[27;5;99~", {Of(KeyKind::kBreak)}},
      {"Ctrl+Enter", "\x1b[27;5;13~", {Of(KeyKind::kCtrlEnter)}},
      {"Shift+Tab", "\x1b[27;2;9~", {Of(KeyKind::kRefused)}},
      {"Alt+1", "\x1b[27;3;49~", {Of(KeyKind::kRefused)}},
      {"no code", "\x1b[27;5~", {Of(KeyKind::kOther)}},
  });
}

TEST(KeyDecoder, KeypadEnterInEveryForm) {
  ExpectDecodes({
      {"application keypad", "\x1bOM", {Of(KeyKind::kEnter)}},
      {"Ctrl, application keypad", "\x1bO5M", {Of(KeyKind::kCtrlEnter)}},
      {"Shift, application keypad", "\x1bO2M", {Of(KeyKind::kOther)}},
      {"Alt, application keypad", "\x1b\x1bOM", {Of(KeyKind::kOther)}},
      {"numeric keypad", "\r", {Of(KeyKind::kEnter)}},
      {"kitty", "\x1b[57414u", {Of(KeyKind::kEnter)}},
      {"Ctrl, kitty", "\x1b[57414;5u", {Of(KeyKind::kCtrlEnter)}},
  });
}

TEST(KeyDecoder, KeypadInApplicationModeTypesItsCharacters) {
  ExpectDecodes({
      {"keypad 0", "\x1bOp", {Char('0')}},
      {"keypad 9", "\x1bOy", {Char('9')}},
      {"keypad star", "\x1bOj", {Char('*')}},
      {"keypad minus", "\x1bOm", {Char('-')}},
      {"keypad point", "\x1bOn", {Char('.')}},
  });
}

TEST(KeyDecoder, Utf8CharactersTypeTheirCodePage437Characters) {
  ExpectDecodes({
      {"e acute", "\xC3\xA9", {Char(130)}},
      {"C cedilla", "\xC3\x87", {Char(128)}},
      {"sharp s", "\xC3\x9F", {Char(225)}},
      {"Greek beta as sharp s", "\xCE\xB2", {Char(225)}},
      {"pound", "\xC2\xA3", {Char(156)}},
      {"box corner", "\xE2\x94\x8C", {Char(218)}},
      {"full block", "\xE2\x96\x88", {Char(219)}},
      {"smiley", "\xE2\x98\xBA", {Char(1)}},
      {"house", "\xE2\x8C\x82", {Char(127)}},
      {"no-break space", "\xC2\xA0", {Char(255)}},
      {"euro has no glyph: refused", "\xE2\x82\xAC", {Of(KeyKind::kRefused)}},
      {"emoji has no glyph: refused", "\xF0\x9F\x98\x80", {Of(KeyKind::kRefused)}},
      {"stray continuation",
       "\x80"
       "a",
       {Of(KeyKind::kOther), Char('a')}},
      {"broken character",
       "\xC3"
       "a",
       {Of(KeyKind::kOther), Char('a')}},
      {"unfinished at the end", "\xE2\x94", {Of(KeyKind::kOther)}},
      {"between letters", "a\xC3\xA9z", {Char('a'), Char(130), Char('z')}},
  });
}

TEST(KeyDecoder, ACodePage437TerminalTypesItsBytes) {
  ExpectDecodes(
      {
          {"e acute", "\x82", {Char(130)}},
          {"box corner", "\xDA", {Char(218)}},
          {"255", "\xFF", {Char(255)}},
          {"DEL is still Backspace", "\x7f", {Of(KeyKind::kBackspace)}},
          {"sequences still decode", "\x1b[D", {Of(KeyKind::kLeft)}},
      },
      Charset::kCp437);
}

TEST(KeyDecoder, AnAsciiTerminalIgnoresBytesPast127) {
  ExpectDecodes(
      {
          {"high byte", "\xC3\xA9", {Of(KeyKind::kOther), Of(KeyKind::kOther)}},
          {"ASCII", "a", {Char('a')}},
      },
      Charset::kAscii);
}

TEST(KeyDecoder, ALoneEscIsTheEscKeyOnceTheWaitHasPassed) {
  KeyDecoder decoder(Charset::kUtf8);
  decoder.Feed(27, kStart);
  EXPECT_EQ(decoder.Deadline(), kStart + KeyDecoder::kSequenceWait);
  decoder.Expire(kStart + 10ms);
  EXPECT_EQ(decoder.TakeKey(), std::nullopt);
  decoder.Expire(kStart + KeyDecoder::kSequenceWait - 1ms);
  EXPECT_EQ(decoder.TakeKey(), std::nullopt);
  decoder.Expire(kStart + KeyDecoder::kSequenceWait);
  EXPECT_EQ(decoder.TakeKey(), Of(KeyKind::kEscape));
  EXPECT_EQ(decoder.TakeKey(), std::nullopt);
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

TEST(KeyDecoder, TheWaitCountsFromTheLastByte) {
  KeyDecoder decoder(Charset::kUtf8);
  decoder.Feed(27, kStart);
  decoder.Feed('[', kStart + 30ms);
  decoder.Feed('1', kStart + 60ms);
  EXPECT_EQ(decoder.Deadline(), kStart + 60ms + KeyDecoder::kSequenceWait);
  decoder.Expire(kStart + 90ms);
  EXPECT_EQ(decoder.TakeKey(), std::nullopt);
  decoder.Feed('~', kStart + 95ms);
  EXPECT_EQ(decoder.TakeKey(), Of(KeyKind::kHome));
}

TEST(KeyDecoder, AByteAfterTheWaitFollowsAnEscKey) {
  KeyDecoder decoder(Charset::kUtf8);
  decoder.Feed(27, kStart);
  decoder.Feed('a', kStart + 200ms);
  EXPECT_EQ(Drain(decoder), (std::vector<Key>{Of(KeyKind::kEscape), Char('a')}));
}

TEST(KeyDecoder, NoDeadlineWhileNothingIsPending) {
  KeyDecoder decoder(Charset::kUtf8);
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
  decoder.Feed('a', kStart);
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
  decoder.Feed(0xC3, kStart);
  EXPECT_EQ(decoder.Deadline(), kStart + KeyDecoder::kSequenceWait);
}

TEST(KeyDecoder, ResetDropsKeysAndTheSequenceBegun) {
  KeyDecoder decoder(Charset::kUtf8);
  for (char c : std::string("ab\x1b[1;")) decoder.Feed(static_cast<std::uint8_t>(c), kStart);
  decoder.Reset();
  EXPECT_EQ(decoder.TakeKey(), std::nullopt);
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
  decoder.Feed('D', kStart);
  EXPECT_EQ(decoder.TakeKey(), Char('D'));
}

}  // namespace
}  // namespace dirweave
