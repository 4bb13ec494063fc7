#pragma once

// The run on Windows when standard input is redirected.

#include "convert/clock.h"
#include "win/control_events.h"
#include "win/windows_api.h"
#include "win/windows_file_system.h"

namespace dirweave {

/// One whole run with the answers read from `input` (WindowsRedirectedKeyboard) and the final
/// screen written to `output` as plain text (WindowsPlainTextDisplay), unless `output` is the page;
/// the files through `files`, the date from `clock`. Returns the exit status as RunMainSequence
/// does.
int RunScripted(HANDLE input, HANDLE output, WindowsFileSystem& files, Clock& clock,
                ControlEvents& events);

}  // namespace dirweave
