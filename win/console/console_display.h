#pragma once

// The screen model drawn in a Windows console window.

#include "host/console_cells.h"
#include "screen/display.h"
#include "screen/text_screen.h"
#include "win/windows_api.h"

namespace dirweave {

/// The screen model drawn in the visible window of a console buffer with the console's cell
/// calls (UTF-16 characters, so the glyphs do not depend on the console's code page), writing
/// only the cells that changed. When the window has moved or changed its size since the last
/// picture, the whole picture is drawn again at its new place. The screen is never cleared at
/// the end: the last picture stays.
class ConsoleDisplay : public Display {
 public:
  /// `ownCursor` is the console's cursor at start, shown again at the end.
  ConsoleDisplay(HANDLE output, const CONSOLE_CURSOR_INFO& ownCursor);

  void Show(const TextScreen& screen, CursorShape shape) override;
  /// The console bell.
  void Bell() override;
  /// The final picture, the console's own cursor at the model's cursor and the model's
  /// current colour as the console's text colour; only the first call draws.
  void GiveBack(const TextScreen& screen) override;

  /// Hides the cursor (the wait for a key is over); the next Show shows it again.
  void HideCursor();
  /// Draws the last picture again in full when the window has moved or changed its size.
  void FollowWindow();

 private:
  void Draw(const TextScreen& screen);
  /// Takes the window's current place and size; a change makes the next picture repaint.
  void TakeWindow();
  void SetCursor(const TextScreen& screen, DWORD size, bool visible);

  HANDLE output_;
  CONSOLE_CURSOR_INFO ownCursor_;
  ConsoleFrame frame_;
  TextScreen shown_;
  CursorShape shownShape_ = CursorShape::kHidden;
  bool drawn_ = false;
  bool givenBack_ = false;
};

}  // namespace dirweave
