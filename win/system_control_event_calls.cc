// The control handler's calls of the system.

#include "win/control_event_calls.h"

namespace dirweave {

namespace {

/// The armed deadline's wait: ended early by the disarming event.
struct Deadline {
  HANDLE disarmed = nullptr;
  DWORD milliseconds = 0;
  UINT status = 0;
};

/// One deadline in a process: it is armed only when the run is ended from the handler.
Deadline deadline;

DWORD WINAPI AwaitDeadline(void*) {
  if (WaitForSingleObject(deadline.disarmed, deadline.milliseconds) == WAIT_TIMEOUT) {
    TerminateProcess(GetCurrentProcess(), deadline.status);
  }
  return 0;
}

class SystemCalls : public ControlEventCalls {
 public:
  void Register(PHANDLER_ROUTINE handler) override {
    SetConsoleCtrlHandler(nullptr, FALSE);
    SetConsoleCtrlHandler(handler, TRUE);
  }
  void Unregister(PHANDLER_ROUTINE handler) override { SetConsoleCtrlHandler(handler, FALSE); }
  HANDLE TakeThread() override {
    HANDLE thread = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    return thread;
  }
  void DropThread(HANDLE thread) override { CloseHandle(thread); }
  void CancelWait(HANDLE thread) override { CancelSynchronousIo(thread); }
  void Pause(DWORD milliseconds) override { Sleep(milliseconds); }
  void ArmDeadline(DWORD milliseconds, UINT status) override {
    deadline.disarmed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    deadline.milliseconds = milliseconds;
    deadline.status = status;
    const HANDLE thread = CreateThread(nullptr, 0, &AwaitDeadline, nullptr, 0, nullptr);
    if (thread != nullptr) CloseHandle(thread);
  }
  void DisarmDeadline() override { SetEvent(deadline.disarmed); }
  void EndProcess(UINT status) override { TerminateProcess(GetCurrentProcess(), status); }
};

}  // namespace

ControlEventCalls& SystemControlEventCalls() {
  // Never destroyed: a handler may call it while the process ends.
  static SystemCalls* const calls = new SystemCalls;
  return *calls;
}

}  // namespace dirweave
