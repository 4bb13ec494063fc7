#pragma once

// The Win32 calls of the console's control handler, behind an interface that tests stand in
// for.

#include "win/windows_api.h"

namespace dirweave {

/// What the control handler asks of the system.
class ControlEventCalls {
 public:
  virtual ~ControlEventCalls() = default;
  /// Ctrl+C enabled again for this process (it may have been started with it ignored), and
  /// `handler` called for the console's control events.
  virtual void Register(PHANDLER_ROUTINE handler) = 0;
  /// `handler` called no more.
  virtual void Unregister(PHANDLER_ROUTINE handler) = 0;
  /// A handle of the calling thread, for CancelWait from other threads.
  virtual HANDLE TakeThread() = 0;
  /// Closes a handle of TakeThread.
  virtual void DropThread(HANDLE thread) = 0;
  /// Ends the synchronous request that `thread` waits in, if any (CancelSynchronousIo).
  virtual void CancelWait(HANDLE thread) = 0;
  /// Lets `milliseconds` pass.
  virtual void Pause(DWORD milliseconds) = 0;
  /// From now on the process ends with `status` after `milliseconds`, unless disarmed first.
  virtual void ArmDeadline(DWORD milliseconds, UINT status) = 0;
  /// The armed deadline ends nothing.
  virtual void DisarmDeadline() = 0;
  /// Ends the process with `status` at once; returns only in tests.
  virtual void EndProcess(UINT status) = 0;
};

/// The calls of the system itself.
ControlEventCalls& SystemControlEventCalls();

}  // namespace dirweave
