#pragma once

// A stop request that also waits for a descriptor, as the POSIX file layer asks it to.

#include <chrono>
#include <optional>

#include "errors/program_stop.h"

namespace dirweave {

/// What a descriptor is awaited for.
enum class Readiness {
  kReadable,  ///< input to read, or its end or an error to report
  kWritable,  ///< room to write, or an error to report
};

/// A stop request that waits for a pipe, a terminal or a device that is not ready yet, so that
/// a stop always ends that wait.
class DescriptorStops : public StopRequest {
 public:
  /// How a wait for a file ended.
  enum class WaitEnd {
    kReady,        ///< the descriptor is ready (or the request will report an error or the end)
    kNotReady,     ///< the limit passed, or the wait ended early for another reason
    kStopPending,  ///< a stop is pending
  };

  /// Waits until `descriptor` is ready for `readiness`, `limit` passes (nullopt: no limit) or a
  /// stop is pending; a negative descriptor waits for the time or a stop alone. A stop that is
  /// pending before the wait, or that comes at any moment before the wait begins, ends it at
  /// once. It may end early, not ready and with no stop: the caller then waits again.
  virtual WaitEnd WaitUntilReady(int descriptor, Readiness readiness,
                                 std::optional<std::chrono::milliseconds> limit) const = 0;
  /// WaitUntilReady: true when the descriptor is ready, false when it is not yet; throws
  /// ProgramStop when a stop is pending.
  bool WaitOrStop(int descriptor, Readiness readiness,
                  std::optional<std::chrono::milliseconds> limit) const {
    const WaitEnd end = WaitUntilReady(descriptor, readiness, limit);
    if (end == WaitEnd::kStopPending) ThrowIfPending();
    return end == WaitEnd::kReady;
  }
};

/// Never asks a run to end; it waits by a plain poll, as nothing can ask for a stop meanwhile.
class NoStopRequest : public DescriptorStops {
 public:
  StopCause Pending() const override { return StopCause::kNone; }
  WaitEnd WaitUntilReady(int descriptor, Readiness readiness,
                         std::optional<std::chrono::milliseconds> limit) const override;
};

}  // namespace dirweave
