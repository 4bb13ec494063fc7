#pragma once

#include "host/terminal_size.h"

namespace dirweave {

/// The size of the terminal on `fd` (TIOCGWINSZ); 25 x 80 when it cannot be told.
TerminalSize TerminalSizeOf(int fd);

}  // namespace dirweave
