#pragma once

// The console's control events (Ctrl+C, Ctrl+Break, close, logoff, shutdown) as the run's stop
// request.

#include <functional>

#include "errors/ending_steps.h"
#include "errors/program_stop.h"
#include "win/control_event_calls.h"
#include "win/windows_api.h"

namespace dirweave {

/// The exit status of a process that a console control event ended (STATUS_CONTROL_C_EXIT).
inline constexpr UINT kStoppedByEventStatus = 0xC000013AU;

/// Catches the console's control events for as long as it lives (one at a time in a process),
/// Ctrl+C enabled again if the process was started with it ignored. Ctrl+C and Ctrl+Break are
/// the break key; a close, logoff or shutdown event asks the run to stop. The thread that makes
/// it is the run's thread and holds the run's gate (run_gate). The events come on a thread of
/// their own: each one sets its flag first, then ends a request that keeps the run's thread
/// waiting (CancelWait, asked again every few milliseconds until that thread has looked at the
/// events). When the run has not ended soon after (the request was not ended: a device read, a
/// driver that ignores the cancel), the handler takes the gate and ends the run itself: the
/// ending steps (endingSteps) innermost first, then for the break key the closing wait, within
/// a deadline, and the process ends, status 0 after the break key and 0xC000013A after a stop
/// event. The handler's state is never freed, and the handle of the run's thread is closed only
/// once no handler runs.
class ControlEvents : public StopRequest {
 public:
  /// With the system's calls.
  ControlEvents();
  explicit ControlEvents(ControlEventCalls& calls);
  ~ControlEvents() override;
  ControlEvents(const ControlEvents&) = delete;
  ControlEvents& operator=(const ControlEvents&) = delete;

  /// kStopRequest after a close, logoff or shutdown event; else kBreakKey after Ctrl+C or
  /// Ctrl+Break; else kNone.
  StopCause Pending() const override;
  /// True, once, for each break key that came since the last call.
  bool TakeBreak();
  /// True once a close, logoff or shutdown event came.
  bool StopEventCame() const;
  /// The run has ended and its files are closed: a waiting handler may return.
  void RunEnded();

  /// Where the run's layers keep their ending steps, for the handler's ending of the run.
  EndingSteps& endingSteps();
  /// What the handler does after the ending steps for the break key, before the process ends
  /// (the wait for a key in a window of the program's own).
  void SetClosingWait(std::function<void()> closingWait);

  /// What the system calls on a control event; returns TRUE for the events it handles.
  static BOOL WINAPI OnEvent(DWORD event);
};

}  // namespace dirweave
