#include "screen/key.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace dirweave {
namespace {

Key Of(KeyKind kind) { return Key::Of(kind); }
Key Char(int character) { return Key::Char(static_cast<std::uint8_t>(character)); }

/// A row of the editor's key table, as far as control characters give its keys: the keys as
/// the table names them, the characters c whose Ctrl+c (the character c - 64) they send, and
/// what the editor does with them: the key `effect`, or, where `types` is set, type the
/// control character itself.
struct KeyTableRow {
  const char* keys;
  std::string_view ctrlOf;
  Key effect;
  bool types = false;
};

const KeyTableRow kKeyTable[] = {
    {"Enter (Ctrl+M)", "M", Of(KeyKind::kEnter)},
    {"Left arrow (Ctrl+])", "]", Of(KeyKind::kLeft)},
    {"Right arrow (Ctrl+\\)", "\\", Of(KeyKind::kRight)},
    {"Ctrl+Left arrow (Ctrl+B)", "B", Of(KeyKind::kWordLeft)},
    {"Ctrl+Right arrow (Ctrl+F)", "F", Of(KeyKind::kWordRight)},
    {"Home (Ctrl+K)", "K", Of(KeyKind::kHome)},
    {"End (Ctrl+N)", "N", Of(KeyKind::kEnd)},
    {"Ctrl+End (Ctrl+E)", "E", Of(KeyKind::kDeleteToEnd)},
    {"Esc, which sends Ctrl+[ (Ctrl+U)", "[U", Of(KeyKind::kEscape)},
    {"Ctrl+J: nothing", "J", Of(KeyKind::kCtrlEnter)},
    {"Backspace (Ctrl+H)", "H", Of(KeyKind::kBackspace)},
    {"Tab (Ctrl+I)", "I", Of(KeyKind::kTab)},
    {"Ins (Ctrl+R)", "R", Of(KeyKind::kInsert)},
    {"Ctrl+C: stops the program", "C", Of(KeyKind::kBreak)},
    {"Ctrl+T: nothing", "T", Of(KeyKind::kSilent)},
    {"Ctrl+G, Ctrl+L, Ctrl+^, Ctrl+_, Ctrl+2 (which sends Ctrl+@): the bell", "GL^_@",
     Of(KeyKind::kRefused)},
    {"Ctrl+A, D, O, P, Q, S, V, W, X, Y, Z: type 1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26",
     "ADOPQSVWXYZ",
     {},
     true},
};

TEST(KeyForByteTest, ControlCharactersAreTheKeysThatGiveThem) {
  std::array<int, 32> rowsOfByte{};
  for (const KeyTableRow& row : kKeyTable) {
    for (const char name : row.ctrlOf) {
      const int byte = name - 64;
      ASSERT_TRUE(byte >= 0 && byte < 32) << row.keys;
      ++rowsOfByte[static_cast<std::size_t>(byte)];
      EXPECT_EQ(KeyForByte(static_cast<std::uint8_t>(byte)), row.types ? Char(byte) : row.effect)
          << row.keys << ": Ctrl+" << name << ", byte " << byte;
    }
  }
  for (int byte = 0; byte < 32; ++byte) {
    EXPECT_EQ(rowsOfByte[static_cast<std::size_t>(byte)], 1) << "rows of the table for " << byte;
  }
}

TEST(KeyForByteTest, EveryOtherByteTypesItself) {
  for (int byte = 32; byte <= 255; ++byte) {
    EXPECT_EQ(KeyForByte(static_cast<std::uint8_t>(byte)), Char(byte)) << "byte " << byte;
  }
}

TEST(KeyTest, OfCarriesNoCharacterAndCharCarriesItsByte) {
  EXPECT_EQ(Key::Of(KeyKind::kTab).kind, KeyKind::kTab);
  EXPECT_EQ(Key::Of(KeyKind::kTab).character, 0);
  EXPECT_EQ(Key::Char(200).kind, KeyKind::kCharacter);
  EXPECT_EQ(Key::Char(200).character, 200);
  EXPECT_NE(Key::Char(65), Key::Char(66));
}

}  // namespace
}  // namespace dirweave
