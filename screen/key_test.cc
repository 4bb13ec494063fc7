#include "screen/key.h"

#include <gtest/gtest.h>

#include <array>

namespace dirweave {
namespace {

Key Of(KeyKind kind) { return Key::Of(kind); }
Key Char(int character) { return Key::Char(static_cast<std::uint8_t>(character)); }

// What the editor must make of each control character, key by key from its table.
const std::array<Key, 32> kExpectedControlKeys = {
    Of(KeyKind::kRefused),      // 0   Ctrl+2 rings
    Char(1),                    // 1   Ctrl+A types 1
    Of(KeyKind::kWordLeft),     // 2   Ctrl+B
    Of(KeyKind::kBreak),        // 3   Ctrl+C
    Char(4),                    // 4   Ctrl+D types 4
    Of(KeyKind::kDeleteToEnd),  // 5   Ctrl+E
    Of(KeyKind::kWordRight),    // 6   Ctrl+F
    Of(KeyKind::kRefused),      // 7   Ctrl+G rings
    Of(KeyKind::kBackspace),    // 8   Backspace
    Of(KeyKind::kTab),          // 9   Tab
    Of(KeyKind::kCtrlEnter),    // 10  line feed: Ctrl+J, does nothing
    Of(KeyKind::kHome),         // 11  Ctrl+K
    Of(KeyKind::kRefused),      // 12  Ctrl+L rings
    Of(KeyKind::kEnter),        // 13  carriage return: Enter
    Of(KeyKind::kEnd),          // 14  Ctrl+N
    Char(15),                   // 15  Ctrl+O
    Char(16),                   // 16  Ctrl+P
    Char(17),                   // 17  Ctrl+Q
    Of(KeyKind::kInsert),       // 18  Ctrl+R
    Char(19),                   // 19  Ctrl+S
    Of(KeyKind::kSilent),       // 20  Ctrl+T does nothing
    Of(KeyKind::kEscape),       // 21  Ctrl+U
    Char(22),                   // 22  Ctrl+V
    Char(23),                   // 23  Ctrl+W
    Char(24),                   // 24  Ctrl+X
    Char(25),                   // 25  Ctrl+Y
    Char(26),                   // 26  Ctrl+Z
    Of(KeyKind::kEscape),       // 27  Esc
    Of(KeyKind::kRight),        // 28  Ctrl+backslash
    Of(KeyKind::kLeft),         // 29  Ctrl+]
    Of(KeyKind::kRefused),      // 30  Ctrl+^ rings
    Of(KeyKind::kRefused),      // 31  Ctrl+_ rings
};

TEST(KeyForByteTest, ControlCharactersAreTheKeysThatGiveThem) {
  for (int byte = 0; byte < 32; ++byte) {
    EXPECT_EQ(KeyForByte(static_cast<std::uint8_t>(byte)),
              kExpectedControlKeys[static_cast<std::size_t>(byte)])
        << "byte " << byte;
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
