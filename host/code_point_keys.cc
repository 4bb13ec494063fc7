#include "host/code_point_keys.h"

#include <cstdint>

#include "host/sequence_keys.h"

namespace dirweave {

namespace {

bool IsLetter(int code) { return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'); }

Key Other() { return Key::Of(KeyKind::kOther); }

Key ControlKeyFor(int code) {
  if (code == '2' || code == ' ') return KeyForByte(0);
  if (code == '6') return KeyForByte(30);
  if (code == '-') return KeyForByte(31);
  const bool controlRow = IsLetter(code) || (code >= '@' && code <= '_');
  return controlRow ? KeyForByte(static_cast<std::uint8_t>(code & 0x1F)) : Other();
}

}  // namespace

Key KeyForCodePoint(int code, bool shift, bool ctrl, bool alt) {
  if (code < 32 || code > 126) return Other();
  const auto byte = static_cast<std::uint8_t>(code);
  if (alt) return KeyForAltByte(byte);
  if (ctrl) return ControlKeyFor(code);
  if (!shift) return Key::Char(byte);
  if (code >= 'a' && code <= 'z') return Key::Char(static_cast<std::uint8_t>(code - 'a' + 'A'));
  return IsLetter(code) ? Key::Char(byte) : Other();
}

}  // namespace dirweave
