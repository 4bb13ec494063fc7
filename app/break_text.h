#pragma once

#include "screen/text_screen.h"

namespace dirweave {

/// Writes `glyph` at the cursor by the writing rule in the colours of the cell it lands in; the
/// current colour is the same afterwards. A glyph that lands on a row the line end has just
/// scrolled in takes the current colour, which is that row's colour.
void WriteKeepingColour(TextScreen& screen, char glyph);

/// Writes "*Break*" from the cursor over what is there, each cell keeping its colours: what the
/// break key leaves on the screen.
void WriteBreakText(TextScreen& screen);

}  // namespace dirweave
