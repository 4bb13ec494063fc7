#pragma once

#include "screen/key.h"

namespace dirweave {

/// The key for a typing key that a terminal reports by its Unicode code point and modifiers
/// (kitty's ESC [ code ; modifiers u, xterm's ESC [ 27 ; modifiers ; code ~), as a PC
/// keyboard has it. Alt wins over Ctrl, and Ctrl over Shift:
/// - Alt with a letter, a digit, the minus key or the equals key is kRefused;
/// - Ctrl with a letter or one of @ [ \ ] ^ _ is the key of that control character
///   (KeyForByte), Ctrl+2 and Ctrl+Space that of 0, Ctrl+6 that of 30, Ctrl+minus that of 31;
/// - Shift with a letter types the capital; the characters 32-126 type themselves.
/// Everything else, and every code point past 126, is kOther: a terminal sends those as text.
Key KeyForCodePoint(int code, bool shift, bool ctrl, bool alt);

}  // namespace dirweave
