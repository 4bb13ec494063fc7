#pragma once

#include <string_view>

namespace dirweave {

/// Writes all of `bytes` to `fd` in as few write() calls as the descriptor takes (one, as a
/// rule), going on after interruptions and partial writes and waiting while a non-blocking
/// descriptor is full. Gives up silently on any other error: a display that has gone cannot be
/// told about it.
void WriteAll(int fd, std::string_view bytes);

}  // namespace dirweave
