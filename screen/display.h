#pragma once

#include "screen/text_screen.h"

namespace dirweave {

/// How the cursor is shown while the program waits for a key.
enum class CursorShape {
  kHidden,     ///< not shown (everywhere outside the field editor)
  kUnderline,  ///< a line at the bottom of the cell: overwrite mode
  kBlock,      ///< the lower half or the whole cell: insert mode
};

/// The user's real display, on which the screen model is shown.
class Display {
 public:
  virtual ~Display() = default;
  /// Brings the display up to date with `screen` and shows the cursor in `shape` at the
  /// model's cursor (column 81 is shown in column 80). Called before each wait for a key.
  virtual void Show(const TextScreen& screen, CursorShape shape) = 0;
  /// Sounds the console bell; nothing else.
  virtual void Bell() = 0;
  /// The last step of every run: shows the final picture, leaves the cursor where the model's
  /// cursor stands in the terminal's own shape and the current colour as last set, and gives
  /// every terminal mode the program changed back to the system. Safe to call more than once.
  virtual void GiveBack(const TextScreen& screen) = 0;
};

}  // namespace dirweave
