#pragma once

// The console's control events (Ctrl+C, Ctrl+Break, close, logoff, shutdown) as the run's stop
// request.

#include "errors/program_stop.h"
#include "win/windows_api.h"

namespace dirweave {

/// Catches the console's control events for as long as it lives (one at a time in a process).
/// Ctrl+C and Ctrl+Break are the break key; a close, logoff or shutdown event asks the run to
/// stop. The events come on a thread of their own: each one also ends a ReadFile or WriteFile
/// that keeps the thread that made this object waiting (CancelSynchronousIo, asked again every
/// few milliseconds until that thread has noticed the event), so a pipe or a device never
/// keeps a stopped run waiting. The handler of a close, logoff or shutdown event returns only
/// when RunEnded is called (or after a few seconds), since the system ends the process then.
class ControlEvents : public StopRequest {
 public:
  ControlEvents();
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
  /// The run has ended and its files are closed: a waiting close handler may return.
  void RunEnded();

  /// What the system calls on a control event; returns TRUE for the events it handles.
  static BOOL WINAPI OnEvent(DWORD event);

  /// What the handler and the run share.
  struct State;

 private:
  State* state_;
};

}  // namespace dirweave
