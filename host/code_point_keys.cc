#include "host/code_point_keys.h"

#include <cstdint>

#include "host/modified_typing_key.h"

namespace dirweave {

namespace {

bool IsLetter(int code) { return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'); }

Key Other() { return Key::Of(KeyKind::kOther); }

}  // namespace

Key KeyForCodePoint(int code, bool shift, bool ctrl, bool alt) {
  if (code < 32 || code > 126) return Other();
  const auto byte = static_cast<std::uint8_t>(code);
  if (alt || ctrl) return KeyForModifiedTypingKey(byte, ctrl, alt);
  if (!shift) return Key::Char(byte);
  if (code >= 'a' && code <= 'z') return Key::Char(static_cast<std::uint8_t>(code - 'a' + 'A'));
  return IsLetter(code) ? Key::Char(byte) : Other();
}

}  // namespace dirweave
