#pragma once

// The keys of the Windows console's key event records, without <windows.h>.

#include <cstdint>
#include <vector>

#include "screen/key.h"

namespace dirweave {

/// The fields of one console key event (KEY_EVENT_RECORD), with the same values.
struct ConsoleKeyRecord {
  bool keyDown = true;
  std::uint16_t repeatCount = 1;
  std::uint16_t virtualKey = 0;
  std::uint16_t scanCode = 0;
  /// uChar.UnicodeChar: a UTF-16 unit, 0 for a key that types nothing.
  char16_t character = 0;
  std::uint32_t controlKeys = 0;
};

/// The bits of ConsoleKeyRecord::controlKeys (dwControlKeyState).
namespace console_control {
inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShift = 0x0010;
inline constexpr std::uint32_t kNumLock = 0x0020;
inline constexpr std::uint32_t kEnhanced = 0x0100;
}  // namespace console_control

/// The virtual-key codes the decoding looks at (the values of winuser.h).
namespace virtual_key {
inline constexpr std::uint16_t kCancel = 0x03;  ///< Ctrl+Break
inline constexpr std::uint16_t kBack = 0x08;
inline constexpr std::uint16_t kTab = 0x09;
inline constexpr std::uint16_t kClear = 0x0C;  ///< keypad 5 without Num Lock
inline constexpr std::uint16_t kReturn = 0x0D;
inline constexpr std::uint16_t kShift = 0x10;
inline constexpr std::uint16_t kControl = 0x11;
inline constexpr std::uint16_t kMenu = 0x12;  ///< Alt
inline constexpr std::uint16_t kPause = 0x13;
inline constexpr std::uint16_t kCapsLock = 0x14;
inline constexpr std::uint16_t kEscape = 0x1B;
inline constexpr std::uint16_t kSpace = 0x20;
inline constexpr std::uint16_t kPrior = 0x21;
inline constexpr std::uint16_t kNext = 0x22;
inline constexpr std::uint16_t kEnd = 0x23;
inline constexpr std::uint16_t kHome = 0x24;
inline constexpr std::uint16_t kLeft = 0x25;
inline constexpr std::uint16_t kUp = 0x26;
inline constexpr std::uint16_t kRight = 0x27;
inline constexpr std::uint16_t kDown = 0x28;
inline constexpr std::uint16_t kInsert = 0x2D;
inline constexpr std::uint16_t kDelete = 0x2E;
inline constexpr std::uint16_t kLeftWindows = 0x5B;
inline constexpr std::uint16_t kRightWindows = 0x5C;
inline constexpr std::uint16_t kNumpad0 = 0x60;
inline constexpr std::uint16_t kNumpad9 = 0x69;
inline constexpr std::uint16_t kF1 = 0x70;
inline constexpr std::uint16_t kF12 = 0x7B;
inline constexpr std::uint16_t kNumLock = 0x90;
inline constexpr std::uint16_t kScrollLock = 0x91;
inline constexpr std::uint16_t kLeftShift = 0xA0;  ///< 0xA0-0xA5: left and right Shift, Ctrl, Alt
inline constexpr std::uint16_t kRightMenu = 0xA5;
inline constexpr std::uint16_t kOemPlus = 0xBB;  ///< the = + key
inline constexpr std::uint16_t kOemMinus = 0xBD;
}  // namespace virtual_key

/// Appends to `keys` the keys of one key event record, as a PC keyboard has them:
/// - a key-down record gives its key `repeatCount` times (a held key repeats; 0 counts as 1);
///   a key-up record gives nothing, except the release of Alt that carries the character
///   entered with Alt and the numeric keypad;
/// - Shift, Ctrl, Alt, the Windows keys and the lock keys alone give nothing, nor do the
///   keypad digits typed while Alt is held;
/// - Ctrl+Break (VK_CANCEL) and Ctrl+C are kBreak;
/// - the editing keys (arrows, Home, End, Ins, Del, PgUp, PgDn, Enter, Tab, Esc, Backspace,
///   F1-F12) by their virtual key and Shift, Ctrl and Alt, as the terminal decoding has them;
/// - Ctrl with a letter, 2, 6, the minus key and [ \ ] is the control character's key; Alt
///   with a letter, a digit, the minus or the equals key is kRefused; AltGr (Ctrl and Alt
///   together) with a character types that character;
/// - any other character is the key KeyForCharacter gives it, as for text a terminal sends:
///   its code page 437 character, or kRefused (the bell) when code page 437 has none; a UTF-16
///   surrogate pair gives one kRefused (no such character is in code page 437).
void AppendKeysOfRecord(const ConsoleKeyRecord& record, std::vector<Key>& keys);

}  // namespace dirweave
