#pragma once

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

/// What the file layer asks before every request to a file, and after a request that a signal
/// interrupted: whether the run is to end, and why. How a platform's file layer waits for a
/// file that is not ready, so that a stop ends that wait, is its own affair.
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
  /// Throws ProgramStop when a stop request from outside is pending; the break key is none.
  void ThrowIfStopRequested() const {
    if (Pending() == StopCause::kStopRequest) throw ProgramStop{StopCause::kStopRequest};
  }
};

}  // namespace dirweave
