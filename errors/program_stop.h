#pragma once

#include <chrono>
#include <optional>

namespace dirweave {

/// Why a run is asked to end early.
enum class StopCause {
  kNone,         ///< nothing asks the run to end
  kBreakKey,     ///< the break key (Ctrl+C, Ctrl+Break)
  kStopRequest,  ///< a request from outside to stop (a termination signal)
};

/// Ends the run early without the error window: the break key, or a request from outside to
/// stop. It is not a RunError; the main sequence catches it and goes straight to the ending
/// path. The field editor throws it for the break key after "*Break*" is on the screen; thrown
/// anywhere else for the break key, the main sequence writes "*Break*" itself.
struct ProgramStop {
  StopCause cause = StopCause::kStopRequest;
};

/// What a descriptor is awaited for.
enum class Readiness {
  kReadable,  ///< input to read, or its end or an error to report
  kWritable,  ///< room to write, or an error to report
};

/// What the file layer asks before every request to a file, and after a request that a signal
/// interrupted: whether the run is to end, and why. It also waits for a pipe, a terminal or a
/// device that is not ready yet, so that a stop always ends that wait.
class StopRequest {
 public:
  virtual ~StopRequest() = default;
  /// kNone while the run may go on.
  virtual StopCause Pending() const = 0;
  /// Throws ProgramStop when a stop is pending.
  void ThrowIfPending() const {
    const StopCause cause = Pending();
    if (cause != StopCause::kNone) throw ProgramStop{cause};
  }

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
class NoStopRequest : public StopRequest {
 public:
  StopCause Pending() const override { return StopCause::kNone; }
  WaitEnd WaitUntilReady(int descriptor, Readiness readiness,
                         std::optional<std::chrono::milliseconds> limit) const override;
};

}  // namespace dirweave
