#pragma once

#include <cstdint>
#include <string>

#include "screen/text_screen.h"

namespace dirweave {

/// The twelve settings of a framed window. DrawWindow writes the corrected geometry back and
/// empties `title` once it has been written.
struct WindowSpec {
  std::int16_t top = 1;     ///< row of the top edge; 0 is taken as 1
  std::int16_t width = 79;  ///< columns from the left edge to the right edge
  std::int16_t bottom = 1;  ///< last interior row; above 24 is taken as 23
  std::int16_t left = 1;    ///< column of the left edge; 0 is taken as 1
  std::int16_t foreground = 7;
  std::int16_t background = 0;
  std::int16_t frameStyle = 0;  ///< 0 double, 1 single, 2 and 3 mixed; other values: no frame
  std::int16_t fill = 0;        ///< 1: the interior is filled with blanks
  std::string title;
  std::int16_t shadow = 0;  ///< 1: a one-cell shadow below and to the right
  std::int16_t shadowForeground = 8;
  std::int16_t shadowBackground = 8;
};

/// Paints a framed window: corrects the geometry (kept in `window`), then draws the frame, the
/// blank fill when `fill` is 1, and the centred title when it is shorter than `width` (then
/// empties it) with the shadow when asked and `width` is not 79; finally sets 7 on 0. The
/// cursor stays wherever the last write put it. RunError 5 when a step reaches a position
/// outside the screen; what was drawn until then stays and the colour is not reset.
void DrawWindow(TextScreen& screen, WindowSpec& window);

}  // namespace dirweave
