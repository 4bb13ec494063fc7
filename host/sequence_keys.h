#pragma once

#include <string_view>

#include "screen/key.h"

namespace dirweave {

/// How an escape sequence was introduced.
enum class SequenceKind {
  kCsi,            ///< ESC [ parameters final
  kSs3,            ///< ESC O parameters final
  kLinuxFunction,  ///< ESC [ [ final: the Linux console's F1-F5
};

/// The key for a complete escape sequence as the common terminals send it (xterm and its kin,
/// tmux, screen, the Linux console, rxvt, PuTTY, Windows Terminal): `parameters` are the bytes
/// between the introducer and the `final` byte; `alt` is set when an extra ESC came first.
/// Plain F1-F12 are kSilent; Up, Down, PgUp, PgDn, Ctrl+Home, Ctrl+PgUp, Ctrl+PgDn, Shift+Tab
/// and the function keys with Shift, Ctrl or Alt are kRefused; Ctrl+Left and Ctrl+Right move by
/// words and Ctrl+End deletes to the end; every sequence the table does not know is kOther.
/// The program keeps normal cursor keys, so a bare ESC O arrow is a Ctrl arrow (PuTTY's
/// convention). Keys reported by number (kitty's ESC [ code ; modifiers u, xterm's
/// ESC [ 27 ; modifiers ; code ~) are read too: Enter, keypad Enter (Ctrl+Enter with Ctrl),
/// Tab, Esc, Backspace, Ctrl+Pause (the break key), the keypad, and typing keys as
/// KeyForCodePoint has them.
Key KeyForSequence(SequenceKind kind, std::string_view parameters, char final, bool alt);

}  // namespace dirweave
