#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "app/key.h"
#include "screen/display.h"
#include "screen/text_screen.h"

namespace dirweave {

/// The state of one edit: the text typed so far, the index at which the next character goes,
/// and the mode. A fresh line is empty, with the cursor at 0, in overwrite mode.
struct AnswerLine {
  static constexpr std::size_t kMaxLength = 255;

  std::string text;         ///< 0 to kMaxLength bytes of code page 437
  std::size_t cursor = 0;   ///< 0 to text.size()
  bool insertMode = false;  ///< false: overwrite mode
};

/// What one key did to an AnswerLine, for the caller to show.
struct KeyEffect {
  bool finished = false;  ///< Enter: the edit is over
  bool stop = false;      ///< the break key: the program is to stop
  bool bell = false;      ///< the key was refused (or is one that only rings)
  /// Set when the text changed: the first index whose character may differ.
  std::optional<std::size_t> changedFrom;
};

/// Applies one key of the editing table to `line`; nothing is shown here. The keys kEnter to
/// kCtrlEnter and kBreak first leave insert mode. A key that would make the text longer than
/// kMaxLength changes nothing and rings. A word is a run of A-Z, a-z and 0-9.
KeyEffect ApplyKey(AnswerLine& line, Key key);

/// Lets the operator type one line of up to 255 characters from the cursor, with the PC
/// editing keys, and returns it when Enter is pressed.
///
/// Character i of the line is shown in the current colour in the cell reached by writing i
/// characters from the start cell (the cursor at the call), wrapping after column 80 and
/// scrolling rows 1-24 when the line runs past the bottom. After each change the characters
/// from the changed place on are written again, and cells the shorter line no longer covers
/// become blanks. Before each wait for a key the model cursor is put on the cell of the edit
/// cursor and `display` shows it (underline in overwrite mode, block in insert mode); when that
/// cell is on a row the line has not reached and reaching it would scroll, the model cursor is
/// left past the end of the last row (column 81). On return the model cursor stands on the cell
/// of the edit cursor. Refused keys ring the display's bell.
///
/// The break key discards the keys typed ahead, writes "*Break*" from the cursor's cell over
/// what is there, keeping each cell's colours, and throws ProgramStop. RunError 62 (redirected
/// input ended) and ProgramStop from the keyboard pass through.
std::string EditLine(TextScreen& screen, Keyboard& keyboard, Display& display);

}  // namespace dirweave
