#pragma once

// The seam for the run on the Windows console, when standard input is a console.

#include <functional>

#include "convert/clock.h"
#include "convert/file_system.h"
#include "win/control_events.h"

namespace dirweave {

/// One whole run with the form in this process's console: builds the console's keyboard and
/// display, runs the main sequence with them, `files` and `clock`, and gives the console back
/// (modes, cursor, attributes) at every ending. `events` are the process's control events,
/// already caught: the break key and stop events of the conversion reach the run through
/// `files`, which asks them. Returns the exit status as RunMainSequence does; an unexpected
/// failure passes through after the console is given back.
int RunOnConsole(FileSystem& files, Clock& clock, ControlEvents& events);

/// When the console is the program's own window, which closes when it ends (WaitsForKeyAtEnd),
/// the wait that ends every run there: "Press any key to close this window" on the window's
/// bottom row in the resting colour, then a key, the break key or a stop event. Empty
/// otherwise.
std::function<void()> ClosingWaitOfConsole(ControlEvents& events);

}  // namespace dirweave
