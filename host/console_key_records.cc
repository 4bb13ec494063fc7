// Console key event records onto the keys of the PC keyboard.

#include "host/console_key_records.h"

#include <optional>

#include "chars/utf16.h"
#include "host/character_key.h"
#include "host/modified_typing_key.h"
#include "screen/pc_keys.h"

namespace dirweave {

namespace {

PcModifiers ModifiersOf(std::uint32_t state) {
  using namespace console_control;
  return PcModifiers{(state & kShift) != 0, (state & (kLeftCtrl | kRightCtrl)) != 0,
                     (state & (kLeftAlt | kRightAlt)) != 0};
}

Key Of(KeyKind kind) { return Key::Of(kind); }

std::optional<PcKey> NamedKeyOf(std::uint16_t virtualKey) {
  namespace vk = virtual_key;
  if (virtualKey >= vk::kF1 && virtualKey <= vk::kF12) return PcKey::kFunction;
  switch (virtualKey) {
    case vk::kUp:
      return PcKey::kUp;
    case vk::kDown:
      return PcKey::kDown;
    case vk::kRight:
      return PcKey::kRight;
    case vk::kLeft:
      return PcKey::kLeft;
    case vk::kHome:
      return PcKey::kHome;
    case vk::kEnd:
      return PcKey::kEnd;
    case vk::kInsert:
      return PcKey::kInsert;
    case vk::kDelete:
      return PcKey::kDelete;
    case vk::kPrior:
      return PcKey::kPageUp;
    case vk::kNext:
      return PcKey::kPageDown;
    case vk::kReturn:
      return PcKey::kEnter;
    case vk::kTab:
      return PcKey::kTab;
    case vk::kEscape:
      return PcKey::kEscape;
    case vk::kBack:
      return PcKey::kBackspace;
    case vk::kClear:
      return PcKey::kKeypadCentre;
    default:
      return std::nullopt;
  }
}

/// The PC's rule for a named key, except that Shift leaves Enter, Esc and Backspace as they are
/// (the console reports the same characters for them).
Key KeyForNamed(PcKey named, PcModifiers modifiers) {
  const bool shiftKeeps =
      named == PcKey::kEnter || named == PcKey::kEscape || named == PcKey::kBackspace;
  if (shiftKeeps) modifiers.shift = false;
  return KeyForPcKey(named, modifiers);
}

bool IsLetterKey(std::uint16_t virtualKey) { return virtualKey >= 'A' && virtualKey <= 'Z'; }
bool IsDigitKey(std::uint16_t virtualKey) { return virtualKey >= '0' && virtualKey <= '9'; }

/// The ASCII character a typing key types without any modifier; 0 for one that types none
/// here.
std::uint8_t UnmodifiedCharacterOf(std::uint16_t virtualKey) {
  if (IsLetterKey(virtualKey)) return static_cast<std::uint8_t>(virtualKey - 'A' + 'a');
  if (IsDigitKey(virtualKey)) return static_cast<std::uint8_t>(virtualKey);
  if (virtualKey == virtual_key::kSpace) return ' ';
  if (virtualKey == virtual_key::kOemMinus) return '-';
  if (virtualKey == virtual_key::kOemPlus) return '=';
  return 0;
}

/// Ctrl or Alt with a typing key: under Ctrl alone, the control character the console reports,
/// or the one the key stands for when it reports none.
Key ModifiedKey(std::uint16_t virtualKey, char16_t character, PcModifiers modifiers) {
  if (!modifiers.alt && character >= 1 && character < 32) {
    return KeyForByte(static_cast<std::uint8_t>(character));
  }
  return KeyForModifiedTypingKey(UnmodifiedCharacterOf(virtualKey), modifiers.ctrl, modifiers.alt);
}

bool IsModifierOrLock(std::uint16_t virtualKey) {
  namespace vk = virtual_key;
  switch (virtualKey) {
    case vk::kShift:
    case vk::kControl:
    case vk::kMenu:
    case vk::kCapsLock:
    case vk::kLeftWindows:
    case vk::kRightWindows:
    case vk::kNumLock:
    case vk::kScrollLock:
      return true;
    default:
      return virtualKey >= vk::kLeftShift && virtualKey <= vk::kRightMenu;
  }
}

/// The key of a typing key (one that no virtual key names), or nothing for a keypad digit
/// typed while Alt is held (a part of a character entered by its number).
std::optional<Key> KeyOfTypingKey(const ConsoleKeyRecord& record, PcModifiers modifiers) {
  const std::uint16_t virtualKey = record.virtualKey;
  if (modifiers.alt && modifiers.ctrl && record.character >= 32) {
    return KeyForCharacter(record.character);  // AltGr
  }
  if (modifiers.alt) {
    const bool keypadDigit =
        virtualKey >= virtual_key::kNumpad0 && virtualKey <= virtual_key::kNumpad9;
    if (keypadDigit) return std::nullopt;
  }
  if (modifiers.alt || modifiers.ctrl) return ModifiedKey(virtualKey, record.character, modifiers);
  if (IsLowSurrogate(record.character)) return Of(KeyKind::kRefused);
  if (record.character == 0) return Of(KeyKind::kOther);
  return KeyForCharacter(record.character);
}

/// The key of a key-down record, or nothing for a record that stands for no key.
std::optional<Key> KeyOfPress(const ConsoleKeyRecord& record) {
  const std::uint16_t virtualKey = record.virtualKey;
  const PcModifiers modifiers = ModifiersOf(record.controlKeys);
  if (IsModifierOrLock(virtualKey) || IsHighSurrogate(record.character)) return std::nullopt;
  if (virtualKey == virtual_key::kCancel) return Of(KeyKind::kBreak);
  if (virtualKey == virtual_key::kPause) {
    return Of(modifiers.ctrl ? KeyKind::kBreak : KeyKind::kOther);
  }
  if (const std::optional<PcKey> named = NamedKeyOf(virtualKey)) {
    return KeyForNamed(*named, modifiers);
  }
  return KeyOfTypingKey(record, modifiers);
}

}  // namespace

void AppendKeysOfRecord(const ConsoleKeyRecord& record, std::vector<Key>& keys) {
  if (!record.keyDown) {
    // Alt and the numeric keypad: the character comes with the release of Alt.
    if (record.virtualKey == virtual_key::kMenu && record.character != 0) {
      keys.push_back(KeyForCharacter(record.character));
    }
    return;
  }
  const std::optional<Key> key = KeyOfPress(record);
  if (!key) return;
  const int count = record.repeatCount == 0 ? 1 : record.repeatCount;
  keys.insert(keys.end(), static_cast<std::size_t>(count), *key);
}

}  // namespace dirweave
