#pragma once

// The run on Windows when standard input is redirected.

#include "convert/clock.h"
#include "win/control_events.h"
#include "win/windows_api.h"
#include "win/windows_file_system.h"

namespace dirweave {

/// What standard output is, which decides how the final screen reaches it.
enum class ScreenTarget {
  kConsole,     ///< characters written into the console (WindowsConsoleTextDisplay)
  kFileOrPipe,  ///< plain text (WindowsPlainTextDisplay), unless the output is the page
};

/// One whole run with the answers read from `input` (WindowsRedirectedKeyboard) and the final
/// screen written to `output` as `target` asks; the files through `files`, the date from
/// `clock`. Returns the exit status as RunMainSequence does.
int RunScripted(HANDLE input, HANDLE output, ScreenTarget target, WindowsFileSystem& files,
                Clock& clock, ControlEvents& events);

}  // namespace dirweave
