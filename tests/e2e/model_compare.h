#pragma once

#include <string>

#include "screen/text_screen.h"
#include "tests/e2e/pane_cells.h"

namespace dirweave::e2e {

/// The cells in which the pane differs from the screen model, as readable lines (empty when
/// they agree). Compares the part of the 25 x 80 model that the pane of `rows` x `columns`
/// shows: glyphs as UTF-8, colours as the ANSI colours the PC colours are shown in, and blink.
/// For a blank cell only the background counts; for a cell the capture leaves out at the end of
/// a row only the blank glyph can be checked.
std::string DifferencesFromModel(const PaneCells& pane, const TextScreen& model, int rows,
                                 int columns);

}  // namespace dirweave::e2e
