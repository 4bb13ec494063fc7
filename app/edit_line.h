#pragma once

#include <string>

#include "screen/display.h"
#include "screen/key.h"
#include "screen/text_screen.h"

namespace dirweave {

/// Lets the operator type one line of up to 255 characters from the cursor, with the PC
/// editing keys, and returns it when Enter is pressed.
///
/// Character i of the line is shown in the current colour in the cell reached by writing i
/// characters from the start cell (the cursor at the call), wrapping after column 80 and
/// scrolling rows 1-24 when the line runs past the bottom. After each change the characters
/// from the changed place on are written again, and cells the shorter line no longer covers
/// become blanks. Before each wait for a key the model cursor is put on the cell of the edit
/// cursor and `display` shows it (underline in overwrite mode, block in insert mode); when that
/// cell is on a row the line has not reached, the model cursor is left past the end of the last
/// row (column 81), as writing the line leaves it. On return the model cursor stands on the cell
/// of the edit cursor. Refused keys ring the display's bell.
///
/// The break key discards the keys typed ahead, writes "*Break*" from the cursor's cell over
/// what is there, keeping each cell's colours, and throws ProgramStop. RunError 62 (redirected
/// input ended) and ProgramStop from the keyboard pass through.
std::string EditLine(TextScreen& screen, Keyboard& keyboard, Display& display);

}  // namespace dirweave
