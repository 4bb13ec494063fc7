// Tests of the key records' keys, on every platform.

#include "host/console_key_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dirweave {
namespace {

namespace vk = virtual_key;
using namespace console_control;

constexpr std::uint32_t kCtrl = kLeftCtrl;
constexpr std::uint32_t kAlt = kLeftAlt;
constexpr std::uint32_t kAltGr = kRightAlt | kLeftCtrl;

Key Of(KeyKind kind) { return Key::Of(kind); }
Key Char(int character) { return Key::Char(static_cast<std::uint8_t>(character)); }

ConsoleKeyRecord Down(std::uint16_t virtualKey, char16_t character = 0, std::uint32_t state = 0) {
  return ConsoleKeyRecord{true, 1, virtualKey, 0, character, state};
}

std::vector<Key> KeysOf(const ConsoleKeyRecord& record) {
  std::vector<Key> keys;
  AppendKeysOfRecord(record, keys);
  return keys;
}

std::string Name(const std::vector<Key>& keys) {
  std::string name;
  for (const Key& key : keys) {
    name += key.kind == KeyKind::kCharacter ? "Char(" + std::to_string(key.character) + ") "
                                            : "Kind(" + std::to_string(int(key.kind)) + ") ";
  }
  return name;
}

struct Case {
  const char* what;
  ConsoleKeyRecord record;
  std::vector<Key> keys;
};

void ExpectKeys(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const std::vector<Key> keys = KeysOf(c.record);
    EXPECT_EQ(keys, c.keys) << c.what << " gave " << Name(keys);
  }
}

TEST(ConsoleKeyRecords, EditingKeysByTheirVirtualKey) {
  ExpectKeys({
      {"Enter", Down(vk::kReturn, 13), {Of(KeyKind::kEnter)}},
      {"keypad Enter", Down(vk::kReturn, 13, kEnhanced), {Of(KeyKind::kEnter)}},
      {"Ctrl+Enter", Down(vk::kReturn, 10, kCtrl), {Of(KeyKind::kCtrlEnter)}},
      {"Left", Down(vk::kLeft), {Of(KeyKind::kLeft)}},
      {"Right", Down(vk::kRight, 0, kEnhanced), {Of(KeyKind::kRight)}},
      {"Ctrl+Left", Down(vk::kLeft, 0, kCtrl), {Of(KeyKind::kWordLeft)}},
      {"Ctrl+Right (right Ctrl)", Down(vk::kRight, 0, kRightCtrl), {Of(KeyKind::kWordRight)}},
      {"Home", Down(vk::kHome), {Of(KeyKind::kHome)}},
      {"End", Down(vk::kEnd), {Of(KeyKind::kEnd)}},
      {"Ctrl+End", Down(vk::kEnd, 0, kCtrl), {Of(KeyKind::kDeleteToEnd)}},
      {"Ctrl+Home", Down(vk::kHome, 0, kCtrl), {Of(KeyKind::kRefused)}},
      {"Ins", Down(vk::kInsert), {Of(KeyKind::kInsert)}},
      {"Del", Down(vk::kDelete), {Of(KeyKind::kDelete)}},
      {"Backspace", Down(vk::kBack, 8), {Of(KeyKind::kBackspace)}},
      {"Tab", Down(vk::kTab, 9), {Of(KeyKind::kTab)}},
      {"Shift+Tab", Down(vk::kTab, 9, kShift), {Of(KeyKind::kRefused)}},
      {"Esc (wine reports no character)", Down(vk::kEscape), {Of(KeyKind::kEscape)}},
      {"Esc", Down(vk::kEscape, 27), {Of(KeyKind::kEscape)}},
      {"Up", Down(vk::kUp), {Of(KeyKind::kRefused)}},
      {"PgDn", Down(vk::kNext), {Of(KeyKind::kRefused)}},
      {"Ctrl+PgUp", Down(vk::kPrior, 0, kCtrl), {Of(KeyKind::kRefused)}},
      {"F1", Down(vk::kF1), {Of(KeyKind::kSilent)}},
      {"F12", Down(vk::kF12), {Of(KeyKind::kSilent)}},
      {"Shift+F1", Down(vk::kF1, 0, kShift), {Of(KeyKind::kRefused)}},
      {"Alt+F3", Down(vk::kF1 + 2, 0, kAlt), {Of(KeyKind::kRefused)}},
      {"Alt+Left", Down(vk::kLeft, 0, kAlt), {Of(KeyKind::kOther)}},
      {"Shift+Left", Down(vk::kLeft, 0, kShift), {Of(KeyKind::kOther)}},
      {"Shift+Enter", Down(vk::kReturn, 13, kShift), {Of(KeyKind::kEnter)}},
      {"keypad 5 without Num Lock", Down(vk::kClear), {Of(KeyKind::kOther)}},
  });
}

TEST(ConsoleKeyRecords, BreakKeys) {
  ExpectKeys({
      {"Ctrl+Break", Down(vk::kCancel, 0, kCtrl), {Of(KeyKind::kBreak)}},
      {"Ctrl+C", Down('C', 3, kCtrl), {Of(KeyKind::kBreak)}},
      {"Ctrl+C without its character", Down('C', 0, kRightCtrl), {Of(KeyKind::kBreak)}},
      {"Ctrl+Pause", Down(vk::kPause, 0, kCtrl), {Of(KeyKind::kBreak)}},
      {"Pause", Down(vk::kPause), {Of(KeyKind::kOther)}},
  });
}

TEST(ConsoleKeyRecords, CtrlAndAltWithTypingKeys) {
  ExpectKeys({
      {"Ctrl+A types 1", Down('A', 1, kCtrl), {Char(1)}},
      {"Ctrl+B", Down('B', 2, kCtrl), {Of(KeyKind::kWordLeft)}},
      {"Ctrl+J", Down('J', 10, kCtrl), {Of(KeyKind::kCtrlEnter)}},
      {"Ctrl+Z types 26", Down('Z', 26, kCtrl), {Char(26)}},
      {"Ctrl+] (wine)", Down(0xDD, 0x1D, kCtrl), {Of(KeyKind::kLeft)}},
      {"Ctrl+backslash", Down(0xDC, 0x1C, kCtrl), {Of(KeyKind::kRight)}},
      {"Ctrl+2", Down('2', 0, kCtrl), {Of(KeyKind::kRefused)}},
      {"Ctrl+6", Down('6', 0, kCtrl), {Of(KeyKind::kRefused)}},
      {"Ctrl+minus", Down(vk::kOemMinus, 0, kCtrl), {Of(KeyKind::kRefused)}},
      {"Ctrl+T", Down('T', 20, kCtrl), {Of(KeyKind::kSilent)}},
      {"Ctrl+1", Down('1', 0, kCtrl), {Of(KeyKind::kOther)}},
      {"Alt+x", Down('X', 'x', kAlt), {Of(KeyKind::kRefused)}},
      {"Alt+1", Down('1', '1', kAlt), {Of(KeyKind::kRefused)}},
      {"Alt+=", Down(vk::kOemPlus, '=', kAlt), {Of(KeyKind::kRefused)}},
      {"Alt+comma", Down(0xBC, ',', kAlt), {Of(KeyKind::kOther)}},
      {"AltGr+E: the euro sign is refused", Down('E', 0x20AC, kAltGr), {Of(KeyKind::kRefused)}},
      {"AltGr+q types @", Down('Q', '@', kAltGr), {Char('@')}},
      {"AltGr+2 types the superscript two", Down('2', 0xB2, kAltGr), {Char(253)}},
  });
}

TEST(ConsoleKeyRecords, CharactersAsTheirCodePage437Glyphs) {
  ExpectKeys({
      {"a", Down('A', 'a'), {Char('a')}},
      {"Shift+a", Down('A', 'A', kShift), {Char('A')}},
      {"keypad 4 with Num Lock", Down(vk::kNumpad0 + 4, '4', kNumLock), {Char('4')}},
      {"e acute without a virtual key (wine)", Down(0, 0xE9), {Char(130)}},
      {"one half", Down(0, 0xBD), {Char(171)}},
      {"box piece", Down(0, 0x2554), {Char(201)}},
      {"the euro sign is not in code page 437", Down(0, 0x20AC), {Of(KeyKind::kRefused)}},
      {"a tab character without its key", Down(0, 9), {Of(KeyKind::kTab)}},
      {"a record of nothing (wine's unknown sequences)", Down(0, 0), {Of(KeyKind::kOther)}},
  });
}

TEST(ConsoleKeyRecords, RecordsThatAreNoKey) {
  ExpectKeys({
      {"release of a", ConsoleKeyRecord{false, 1, 'A', 0x1E, 'a', 0}, {}},
      {"Shift alone", Down(vk::kShift, 0, kShift), {}},
      {"Ctrl alone", Down(vk::kControl, 0, kCtrl), {}},
      {"Alt alone", Down(vk::kMenu, 0, kAlt), {}},
      {"right Alt alone", Down(vk::kRightMenu, 0, kRightAlt), {}},
      {"Caps Lock", Down(vk::kCapsLock), {}},
      {"Num Lock", Down(vk::kNumLock), {}},
      {"Windows key", Down(vk::kLeftWindows), {}},
      {"keypad digit while Alt is held", Down(vk::kNumpad0 + 1, 0, kAlt | kNumLock), {}},
      {"first half of a surrogate pair", Down(0, 0xD83D), {}},
  });
}

TEST(ConsoleKeyRecords, AltWithTheKeypadTypesOnTheReleaseOfAlt) {
  ExpectKeys({
      {"Alt+130 gives e acute", ConsoleKeyRecord{false, 1, vk::kMenu, 0x38, 0xE9, 0}, {Char(130)}},
      {"Alt+0128 gives the euro sign",
       ConsoleKeyRecord{false, 1, vk::kMenu, 0x38, 0x20AC, 0},
       {Of(KeyKind::kRefused)}},
  });
}

TEST(ConsoleKeyRecords, ASurrogatePairIsOneRefusedCharacter) {
  std::vector<Key> keys;
  AppendKeysOfRecord(Down(0, 0xD83D), keys);
  AppendKeysOfRecord(Down(0, 0xDE00), keys);
  EXPECT_EQ(keys, std::vector<Key>{Of(KeyKind::kRefused)});
}

TEST(ConsoleKeyRecords, ARepeatedRecordGivesItsKeyThatManyTimes) {
  ConsoleKeyRecord held = Down(vk::kLeft);
  held.repeatCount = 3;
  EXPECT_EQ(KeysOf(held), std::vector<Key>(3, Of(KeyKind::kLeft)));
  held = Down('X', 'x');
  held.repeatCount = 0;
  EXPECT_EQ(KeysOf(held), std::vector<Key>{Char('x')});
}

TEST(ConsoleKeyRecords, KeysAreAppendedAfterThoseAlreadyThere) {
  std::vector<Key> keys{Char('a')};
  AppendKeysOfRecord(Down('B', 'b'), keys);
  EXPECT_EQ(keys, (std::vector<Key>{Char('a'), Char('b')}));
}

}  // namespace
}  // namespace dirweave
