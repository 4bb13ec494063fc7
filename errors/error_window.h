#pragma once

#include "screen/text_screen.h"

namespace dirweave {

/// Draws the red error window over rows 14-17 with the error number and, for the numbers it
/// knows, a one-line meaning, and leaves the colour and cursor the ending expects. Raises
/// nothing itself.
void ErrorWindow(TextScreen& screen, int errorNumber);

}  // namespace dirweave
