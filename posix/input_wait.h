#pragma once

#include <chrono>
#include <optional>

#include "posix/descriptor_stops.h"
#include "posix/signals.h"

namespace dirweave {

enum class WaitOutcome {
  kReady,      ///< the descriptor is ready (or the request will report an error or the end)
  kTimedOut,   ///< the time limit passed first
  kSignalled,  ///< a signal has arrived whose flag ends this wait
};

/// Waits until `fd` has input, `limit` passes (nullopt: no limit) or one of the handled signals
/// arrives. A flag already set ends the wait at once; the signals are blocked between that
/// check and the wait (ppoll unblocks them atomically), so none can slip in between.
WaitOutcome WaitForInput(int fd, std::optional<std::chrono::milliseconds> limit,
                         const Signals& signals);

/// Waits as WaitForInput does, for `readiness` of `fd` (a negative `fd`: for the time alone),
/// but only a stop request or an interrupt ends it: a repaint request is left for the form.
WaitOutcome WaitForFile(int fd, Readiness readiness, std::optional<std::chrono::milliseconds> limit,
                        const Signals& signals);

/// How a wait for a file that also watches the keyboard ended.
enum class WatchedWait {
  kFileReady,  ///< as WaitOutcome::kReady, for the file
  kKeysReady,  ///< the keyboard has input (or its end) to read
  kTimedOut,   ///< the time limit passed first
  kSignalled,  ///< a stop request or an interrupt has arrived
};

/// Waits as WaitForFile does, and also until the terminal on `keys` has input.
WatchedWait WaitForFileOrKeys(int fd, Readiness readiness,
                              std::optional<std::chrono::milliseconds> limit,
                              const Signals& signals, int keys);

}  // namespace dirweave
