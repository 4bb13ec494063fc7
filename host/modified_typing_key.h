#pragma once

#include <cstdint>

#include "screen/key.h"

namespace dirweave {

/// The key for a typing key held with Ctrl or Alt, as a PC keyboard has it. `typed` is the
/// ASCII character the key types without any modifier ('a' or 'A' for the A key, '-' for the
/// minus key; 0 for a key that types none). Alt wins over Ctrl:
/// - Alt with a letter, a digit, the minus key or the equals key is kRefused, any other kOther;
/// - Ctrl with a letter or one of @ [ \ ] ^ _ is the key of that control character
///   (KeyForByte), Ctrl+2 and Ctrl+Space that of 0, Ctrl+6 that of 30, Ctrl+minus that of 31;
///   any other kOther.
/// With neither held the key is kOther: the caller types the character itself.
Key KeyForModifiedTypingKey(std::uint8_t typed, bool ctrl, bool alt);

}  // namespace dirweave
