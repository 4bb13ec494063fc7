#pragma once

// The display on Windows when standard output is no console.

#include <functional>

#include "host/plain_text_display.h"
#include "win/windows_api.h"

namespace dirweave {

/// The plain-text display on `output`, a file or a pipe: the final screen in UTF-8; a failed
/// write is left alone, as the run is over. `holdsPage` is asked about `output`.
PlainTextDisplay WindowsPlainTextDisplay(HANDLE output, std::function<bool(HANDLE)> holdsPage = {});

}  // namespace dirweave
