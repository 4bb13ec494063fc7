#pragma once

#include "screen/key.h"

namespace dirweave {

/// The key for a character that arrives as text, such as the UTF-8 a terminal sends for a typed
/// key or an answers file holds. ASCII is the key that gives its byte (KeyForByte); a character
/// that code page 437 has types that character (Cp437FromUnicode); every other character is
/// kRefused: the bell, as for a key without meaning, and never some other characters in its
/// place. The one rule for typed and redirected input alike.
Key KeyForCharacter(char32_t character);

}  // namespace dirweave
