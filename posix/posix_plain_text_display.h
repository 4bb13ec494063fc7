#pragma once

#include <functional>

#include "host/charset.h"
#include "host/plain_text_display.h"
#include "posix/descriptor_stops.h"

namespace dirweave {

/// The plain-text display on descriptor `fd`: the final screen in `charset`, written through
/// DisplayOutput, so that an output that has no room (a full pipe) keeps that write waiting
/// only until `stops` has a stop pending, and the rest is then dropped; `holdsPage` is asked
/// about `fd`.
PlainTextDisplay PosixPlainTextDisplay(int fd, Charset charset, const DescriptorStops& stops,
                                       std::function<bool(int fd)> holdsPage = {});

}  // namespace dirweave
