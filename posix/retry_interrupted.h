#pragma once

#include <cerrno>

#include "posix/descriptor_stops.h"

namespace dirweave {

/// Runs a system call again when a signal interrupts it, unless that signal asks the run to
/// end: then ProgramStop, so that a call that may block for ever (a pipe, a terminal, a device)
/// never keeps a stopped run waiting.
template <typename Call>
auto RetryInterrupted(const DescriptorStops& stops, Call call) {
  for (;;) {
    const auto result = call();
    if (result != -1 || errno != EINTR) return result;
    stops.ThrowIfPending();
  }
}

}  // namespace dirweave
