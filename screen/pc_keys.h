// The editing keys of the PC keyboard by name, and the editor's key for each with its modifiers.
#pragma once

#include "screen/key.h"

namespace dirweave {

/// The editing and function keys of a PC keyboard, named alike whether a terminal's escape
/// sequence or a console's virtual key reports them.
enum class PcKey {
  kUp,
  kDown,
  kRight,
  kLeft,
  kHome,
  kEnd,
  kInsert,
  kDelete,
  kPageUp,
  kPageDown,
  kBackTab,
  kFunction,
  kKeypadCentre,
  kEnter,
  kTab,
  kEscape,
  kBackspace,
  kPause,
  kUnknown,
};

/// The modifiers held with a key.
struct PcModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;    ///< Alt, or Meta where a terminal reports it apart
  bool locks = false;  ///< Caps Lock or Num Lock reported with the key
};

/// The editor's key for `key` held with `modifiers`; Alt wins over Ctrl, and Ctrl over Shift,
/// as on a PC. A function key is silent alone and refused with any modifier. With Alt a key
/// does nothing. With Ctrl the arrows move by words, End deletes to the end, Enter leaves
/// insert mode, Pause is the break key, and Home, PgUp and PgDn are refused. Shift+Tab (back
/// tab) is refused, and Shift with any other key does nothing. Alone each editing key does its
/// own thing; Up, Down, PgUp and PgDn are refused.
Key KeyForPcKey(PcKey key, PcModifiers modifiers);

}  // namespace dirweave
