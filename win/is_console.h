#pragma once

// Whether a standard handle is the console.

#include "win/windows_api.h"

namespace dirweave {

/// True when `handle` is a console's input or screen buffer (it has console modes); false for
/// a file, a pipe, a device or an invalid handle.
bool IsConsole(HANDLE handle);

}  // namespace dirweave
