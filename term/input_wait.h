#pragma once

#include <chrono>
#include <optional>

#include "term/signals.h"

namespace dirweave {

enum class WaitOutcome {
  kReady,      ///< input can be read (or reading will report an error or the end)
  kTimedOut,   ///< the time limit passed first
  kSignalled,  ///< a handled signal has arrived; its flag is set
};

/// Waits until `fd` has input, `limit` passes (nullopt: no limit) or one of the handled signals
/// arrives. A flag already set ends the wait at once; the signals are blocked between that
/// check and the wait (pselect unblocks them atomically), so none can slip in between.
WaitOutcome WaitForInput(int fd, std::optional<std::chrono::milliseconds> limit,
                         const Signals& signals);

}  // namespace dirweave
