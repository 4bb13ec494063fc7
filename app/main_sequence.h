#pragma once

#include <functional>

#include "convert/clock.h"
#include "convert/file_system.h"
#include "screen/display.h"
#include "screen/key.h"
#include "screen/text_screen.h"

namespace dirweave {

/// Everything a run needs from outside the program's own logic.
struct ProgramHost {
  Keyboard& keyboard;
  Display& display;
  Clock& clock;
  FileSystem& files;
  /// True once the program has been asked from outside to stop (a termination signal).
  std::function<bool()> stopRequested;
};

/// One whole run, from the error trap to the ending path: main screen, form, conversion,
/// final colour and cursor. Every ending (normal, error window, break key, stop request)
/// closes the open files and gives the display back. Returns the exit status, always 0.
int RunMainSequence(ProgramHost& host, TextScreen& screen);

}  // namespace dirweave
