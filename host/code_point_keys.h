#pragma once

#include "screen/key.h"

namespace dirweave {

/// The key for a typing key that a terminal reports by its Unicode code point and modifiers
/// (kitty's ESC [ code ; modifiers u, xterm's ESC [ 27 ; modifiers ; code ~), as a PC
/// keyboard has it. With Ctrl or Alt it is KeyForModifiedTypingKey's key, whatever Shift; Shift
/// with a letter types the capital; the characters 32-126 type themselves.
/// Everything else, and every code point past 126, is kOther: a terminal sends those as text.
Key KeyForCodePoint(int code, bool shift, bool ctrl, bool alt);

}  // namespace dirweave
