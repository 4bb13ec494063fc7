#include "screen/key.h"

#include <array>

namespace dirweave {

namespace {

constexpr Key Of(KeyKind kind) { return Key::Of(kind); }
constexpr Key Char(std::uint8_t character) { return Key::Char(character); }

/// The keys that give the control characters 0-31 on a PC keyboard.
constexpr std::array<Key, 32> kControlKeys = {
    Of(KeyKind::kRefused),      // 0   Ctrl+2
    Char(1),                    // 1   Ctrl+A
    Of(KeyKind::kWordLeft),     // 2   Ctrl+B
    Of(KeyKind::kBreak),        // 3   Ctrl+C
    Char(4),                    // 4   Ctrl+D
    Of(KeyKind::kDeleteToEnd),  // 5   Ctrl+E
    Of(KeyKind::kWordRight),    // 6   Ctrl+F
    Of(KeyKind::kRefused),      // 7   Ctrl+G
    Of(KeyKind::kBackspace),    // 8   Ctrl+H, Backspace
    Of(KeyKind::kTab),          // 9   Ctrl+I, Tab
    Of(KeyKind::kCtrlEnter),    // 10  Ctrl+J, Ctrl+Enter
    Of(KeyKind::kHome),         // 11  Ctrl+K
    Of(KeyKind::kRefused),      // 12  Ctrl+L
    Of(KeyKind::kEnter),        // 13  Ctrl+M, Enter
    Of(KeyKind::kEnd),          // 14  Ctrl+N
    Char(15),                   // 15  Ctrl+O
    Char(16),                   // 16  Ctrl+P
    Char(17),                   // 17  Ctrl+Q
    Of(KeyKind::kInsert),       // 18  Ctrl+R
    Char(19),                   // 19  Ctrl+S
    Of(KeyKind::kSilent),       // 20  Ctrl+T
    Of(KeyKind::kEscape),       // 21  Ctrl+U
    Char(22),                   // 22  Ctrl+V
    Char(23),                   // 23  Ctrl+W
    Char(24),                   // 24  Ctrl+X
    Char(25),                   // 25  Ctrl+Y
    Char(26),                   // 26  Ctrl+Z
    Of(KeyKind::kEscape),       // 27  Esc
    Of(KeyKind::kRight),        // 28  Ctrl+backslash
    Of(KeyKind::kLeft),         // 29  Ctrl+]
    Of(KeyKind::kRefused),      // 30  Ctrl+^
    Of(KeyKind::kRefused),      // 31  Ctrl+_
};

}  // namespace

Key KeyForByte(std::uint8_t byte) {
  if (byte < kControlKeys.size()) return kControlKeys[byte];
  return Char(byte);
}

}  // namespace dirweave
