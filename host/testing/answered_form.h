// The form as the program leaves it after its first answer, for the tests of the screen's texts.
#pragma once

#include <string>

#include "screen/main_screen.h"
#include "screen/text_screen.h"

namespace dirweave::test {

/// The main screen with `listing` (code page 437 bytes) answered as the first field, left as
/// the program leaves it.
inline TextScreen AnsweredForm(const std::string& listing = "uploads.lst") {
  TextScreen screen;
  MainScreen(screen, "1.0S");
  screen.MoveCursor(4, 30);
  screen.WriteText(listing);
  LeaveMainScreen(screen);
  return screen;
}

}  // namespace dirweave::test
