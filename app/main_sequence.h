#pragma once

#include "convert/clock.h"
#include "convert/file_system.h"
#include "errors/ending_steps.h"
#include "screen/display.h"
#include "screen/key.h"
#include "screen/text_screen.h"

namespace dirweave {

/// Everything a run needs from outside the program's own logic.
struct ProgramHost {
  Keyboard& keyboard;
  Display& display;
  Clock& clock;
  /// Notices a pending stop (break key, termination signal) at every request to a file, and
  /// then throws ProgramStop.
  FileSystem& files;
  /// Where the run keeps its ending step while it runs, for a host that may have to end it
  /// from another thread (none: the run always ends on its own thread).
  EndingSteps* endingSteps = nullptr;
};

/// One whole run, from the error trap to the ending path: main screen, form, conversion,
/// final colour and cursor. Every ending (normal, error window, break key, stop request)
/// closes the open files and gives the display back. Returns the exit status, always 0. An
/// exception that is no RunError, no ProgramStop and no bad_alloc passes through, after the
/// same ending path. While it runs, its ending step (see EndingStep) is in `host.endingSteps`:
/// carried out elsewhere it writes "*Break*" for the break key where the run had not yet, and
/// does what the ending path had not begun (the files' close, the display's giving back).
int RunMainSequence(ProgramHost& host, TextScreen& screen);

}  // namespace dirweave
