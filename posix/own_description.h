#pragma once

namespace dirweave {

/// A new description of what `fd` is open on, with `flags`, when that is a terminal (not a
/// pseudo-terminal's controlling side, which its name would open anew) or a pipe: by the
/// terminal's name, else through /proc/self/fd. -1 for anything else (a new description of a
/// regular file would have an offset of its own) or when neither can be opened.
int OpenOwnDescription(int fd, int flags);

}  // namespace dirweave
