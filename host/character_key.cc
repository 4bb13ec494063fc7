#include "host/character_key.h"

#include <cstdint>
#include <optional>

#include "chars/cp437.h"

namespace dirweave {

Key KeyForCharacter(char32_t character) {
  if (character < 0x80) return KeyForByte(static_cast<std::uint8_t>(character));
  const std::optional<std::uint8_t> glyph = Cp437FromUnicode(character);
  return glyph ? Key::Char(*glyph) : Key::Of(KeyKind::kRefused);
}

}  // namespace dirweave
