#pragma once

namespace dirweave {

/// False while another process group holds the terminal on `fd` (the program is in the
/// background, where a terminal call would stop it); true also where `fd` says nothing of its
/// groups (no terminal, or not the program's controlling one). Async-signal-safe.
bool InForeground(int fd);

}  // namespace dirweave
