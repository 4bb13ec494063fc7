#include "host/modified_typing_key.h"

namespace dirweave {

namespace {

bool IsLetter(std::uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

Key AltKeyFor(std::uint8_t typed) {
  const bool refused = IsLetter(typed) || IsDigit(typed) || typed == '-' || typed == '=';
  return Key::Of(refused ? KeyKind::kRefused : KeyKind::kOther);
}

Key CtrlKeyFor(std::uint8_t typed) {
  if (typed == '2' || typed == ' ') return KeyForByte(0);
  if (typed == '6') return KeyForByte(30);
  if (typed == '-') return KeyForByte(31);
  const bool controlRow = IsLetter(typed) || (typed >= '@' && typed <= '_');
  return controlRow ? KeyForByte(static_cast<std::uint8_t>(typed & 0x1F))
                    : Key::Of(KeyKind::kOther);
}

}  // namespace

Key KeyForModifiedTypingKey(std::uint8_t typed, bool ctrl, bool alt) {
  if (alt) return AltKeyFor(typed);
  if (ctrl) return CtrlKeyFor(typed);
  return Key::Of(KeyKind::kOther);
}

}  // namespace dirweave
