// Keys turned into the key event records a console's keyboard would give.

#include "win/testing/console_keys.h"

namespace dirweave::test {

namespace {

INPUT_RECORD KeyRecord(const KeyStroke& key, bool down) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  KEY_EVENT_RECORD& event = record.Event.KeyEvent;
  event.bKeyDown = down ? TRUE : FALSE;
  event.wRepeatCount = 1;
  event.wVirtualKeyCode = key.virtualKey;
  event.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW(key.virtualKey, MAPVK_VK_TO_VSC));
  event.uChar.UnicodeChar = key.character;
  event.dwControlKeyState = key.controlKeys;
  return record;
}

KeyStroke StrokeOfCharacter(char16_t unit) {
  KeyStroke stroke;
  stroke.virtualKey = VK_PACKET;
  stroke.character = static_cast<wchar_t>(unit);
  if (unit >= u'a' && unit <= u'z') {
    stroke.virtualKey = static_cast<WORD>(unit - u'a' + u'A');
  } else if (unit >= u'A' && unit <= u'Z') {
    stroke.virtualKey = static_cast<WORD>(unit);
    stroke.controlKeys = SHIFT_PRESSED;
  } else if ((unit >= u'0' && unit <= u'9') || unit == u' ') {
    stroke.virtualKey = static_cast<WORD>(unit);
  }
  return stroke;
}

}  // namespace

std::vector<INPUT_RECORD> RecordsOfKey(const KeyStroke& key) {
  return {KeyRecord(key, true), KeyRecord(key, false)};
}

std::vector<INPUT_RECORD> RecordsOfText(std::u16string_view text) {
  std::vector<INPUT_RECORD> records;
  for (const char16_t unit : text) {
    const std::vector<INPUT_RECORD> press = RecordsOfKey(StrokeOfCharacter(unit));
    records.insert(records.end(), press.begin(), press.end());
  }
  return records;
}

}  // namespace dirweave::test
