// The console control handler and the stop request it feeds.

#include "win/control_events.h"

#include <atomic>

namespace dirweave {

namespace {

/// How long the waiting thread is given to notice an event, in steps of kWakeStep.
constexpr DWORD kWakeStep = 10;
constexpr int kWakeSteps = 200;
/// How long a close handler keeps the process alive for the ending path; the system gives a
/// handler five seconds before it ends the process regardless.
constexpr DWORD kCloseGrace = 4500;

}  // namespace

struct ControlEvents::State {
  std::atomic<bool> breakPending{false};
  std::atomic<bool> stopped{false};
  /// Set when the waiting thread has looked at the events since the last one came.
  mutable std::atomic<bool> noticed{true};
  HANDLE waitingThread = nullptr;
  HANDLE ended = nullptr;
};

namespace {

std::atomic<ControlEvents::State*> current{nullptr};

/// Ends the waiting thread's blocking request until it notices the event.
void WakeWaitingThread(ControlEvents::State& state) {
  for (int step = 0; step < kWakeSteps && !state.noticed; ++step) {
    CancelSynchronousIo(state.waitingThread);
    Sleep(kWakeStep);
  }
}

}  // namespace

ControlEvents::ControlEvents() : state_(new State) {
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(),
                  &state_->waitingThread, 0, FALSE, DUPLICATE_SAME_ACCESS);
  state_->ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  current = state_;
  SetConsoleCtrlHandler(&ControlEvents::OnEvent, TRUE);
}

ControlEvents::~ControlEvents() {
  SetConsoleCtrlHandler(&ControlEvents::OnEvent, FALSE);
  RunEnded();
  current = nullptr;
  // A handler that is still running keeps the state; the process ends right after it.
  if (state_->stopped) return;
  CloseHandle(state_->ended);
  CloseHandle(state_->waitingThread);
  delete state_;
}

StopCause ControlEvents::Pending() const {
  state_->noticed = true;
  if (state_->stopped) return StopCause::kStopRequest;
  if (state_->breakPending) return StopCause::kBreakKey;
  return StopCause::kNone;
}

bool ControlEvents::TakeBreak() {
  state_->noticed = true;
  return state_->breakPending.exchange(false);
}

bool ControlEvents::StopEventCame() const {
  state_->noticed = true;
  return state_->stopped;
}

void ControlEvents::RunEnded() { SetEvent(state_->ended); }

BOOL WINAPI ControlEvents::OnEvent(DWORD event) {
  State* state = current;
  if (state == nullptr) return FALSE;
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      state->noticed = false;
      state->breakPending = true;
      WakeWaitingThread(*state);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      state->noticed = false;
      state->stopped = true;
      WakeWaitingThread(*state);
      WaitForSingleObject(state->ended, kCloseGrace);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace dirweave
