#pragma once

// Keys as the input records of a console, for the tests that drive a program through it.

#include <string_view>
#include <vector>

#include "screen/key.h"
#include "win/windows_api.h"

namespace dirweave::test {

/// One key as a console key event carries it: the virtual key, the character it types (0 for
/// none) and the state of Shift, Ctrl, Alt and the enhanced-key flag; and the key the field
/// editor is to read for it.
struct KeyStroke {
  WORD virtualKey = 0;
  wchar_t character = 0;
  DWORD controlKeys = 0;
  Key key;
};

/// The keys the tests press by name, as a PC keyboard's console reports them.
namespace strokes {
inline constexpr KeyStroke kEnter{VK_RETURN, L'\r', 0, Key::Of(KeyKind::kEnter)};
inline constexpr KeyStroke kKeypadEnter{VK_RETURN, L'\r', ENHANCED_KEY, Key::Of(KeyKind::kEnter)};
inline constexpr KeyStroke kTab{VK_TAB, L'\t', 0, Key::Of(KeyKind::kTab)};
inline constexpr KeyStroke kShiftTab{VK_TAB, L'\t', SHIFT_PRESSED, Key::Of(KeyKind::kRefused)};
inline constexpr KeyStroke kEscape{VK_ESCAPE, 0x1B, 0, Key::Of(KeyKind::kEscape)};
inline constexpr KeyStroke kBackspace{VK_BACK, L'\b', 0, Key::Of(KeyKind::kBackspace)};
inline constexpr KeyStroke kLeft{VK_LEFT, 0, ENHANCED_KEY, Key::Of(KeyKind::kLeft)};
inline constexpr KeyStroke kRight{VK_RIGHT, 0, ENHANCED_KEY, Key::Of(KeyKind::kRight)};
inline constexpr KeyStroke kUp{VK_UP, 0, ENHANCED_KEY, Key::Of(KeyKind::kRefused)};
inline constexpr KeyStroke kDown{VK_DOWN, 0, ENHANCED_KEY, Key::Of(KeyKind::kRefused)};
inline constexpr KeyStroke kHome{VK_HOME, 0, ENHANCED_KEY, Key::Of(KeyKind::kHome)};
inline constexpr KeyStroke kEnd{VK_END, 0, ENHANCED_KEY, Key::Of(KeyKind::kEnd)};
inline constexpr KeyStroke kInsert{VK_INSERT, 0, ENHANCED_KEY, Key::Of(KeyKind::kInsert)};
inline constexpr KeyStroke kDelete{VK_DELETE, 0, ENHANCED_KEY, Key::Of(KeyKind::kDelete)};
inline constexpr KeyStroke kCtrlLeft{VK_LEFT, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY,
                                     Key::Of(KeyKind::kWordLeft)};
inline constexpr KeyStroke kCtrlRight{VK_RIGHT, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY,
                                      Key::Of(KeyKind::kWordRight)};
inline constexpr KeyStroke kCtrlHome{VK_HOME, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY,
                                     Key::Of(KeyKind::kRefused)};
inline constexpr KeyStroke kCtrlEnd{VK_END, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY,
                                    Key::Of(KeyKind::kDeleteToEnd)};
inline constexpr KeyStroke kF1{VK_F1, 0, 0, Key::Of(KeyKind::kSilent)};
inline constexpr KeyStroke kF12{VK_F12, 0, 0, Key::Of(KeyKind::kSilent)};
inline constexpr KeyStroke kCtrlA{'A', 1, LEFT_CTRL_PRESSED, Key::Char(1)};
inline constexpr KeyStroke kAltX{'X', L'x', LEFT_ALT_PRESSED, Key::Of(KeyKind::kRefused)};
inline constexpr KeyStroke kCtrlC{'C', 3, LEFT_CTRL_PRESSED, Key::Of(KeyKind::kBreak)};
inline constexpr KeyStroke kCtrlBreak{VK_CANCEL, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY,
                                      Key::Of(KeyKind::kBreak)};
}  // namespace strokes

/// The two records of one press of `key`: key down, then key up.
std::vector<INPUT_RECORD> RecordsOfKey(const KeyStroke& key);

/// The records that type `text`: each UTF-16 unit one press of a key that types it (a letter
/// or a digit by its own virtual key, Shift with a capital, any other character as the
/// virtual key that carries a character alone, VK_PACKET).
std::vector<INPUT_RECORD> RecordsOfText(std::u16string_view text);

}  // namespace dirweave::test
