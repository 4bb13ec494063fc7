// The console control handler, the stop request it feeds, and its ending of a held run.

#include "win/control_events.h"

#include <atomic>
#include <optional>
#include <utility>
#include <vector>

#include "win/run_gate.h"

namespace dirweave {

namespace {

/// The events in one word, so that an event and its being unseen are set at once.
constexpr unsigned kBreakBit = 1;
constexpr unsigned kStopBit = 2;
/// Set with each event, cleared by each look of the run at the events.
constexpr unsigned kUnseenBit = 4;

/// How long the run's thread is woken until it looks: kWakeSteps steps of kWakeStep ms.
constexpr DWORD kWakeStep = 10;
constexpr int kWakeSteps = 25;
/// How long the run is given to end by itself after the break key, and after a stop event
/// (the system ends a process five seconds after a close event).
constexpr DWORD kBreakGrace = 350;
constexpr DWORD kStopGrace = 3000;
/// How long the handler waits for the gate before it leaves the ending to the run.
constexpr DWORD kGateWait = 150;
/// The handler's own ending ends the process after this long, whatever it waits for.
constexpr DWORD kBreakDeadline = 200;
constexpr DWORD kStopDeadline = 1000;

/// The ending steps, innermost last; changed and read only by the holder of the run's gate.
class EndingStack : public EndingSteps {
 public:
  void Push(EndingStep& step) override { steps_.push_back(&step); }
  void Pop() noexcept override {
    if (!steps_.empty()) steps_.pop_back();
  }
  /// Every step, innermost first.
  void FinishAll(StopCause cause) const {
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
      (*step)->FinishElsewhere(cause);
    }
  }

 private:
  std::vector<EndingStep*> steps_;
};

/// What the handler and the run share. Made once and never freed: a handler may still run
/// while the process ends.
struct HandlerState {
  std::atomic<unsigned> events{0};
  /// True while a ControlEvents lives; the fields below are set before it turns true.
  std::atomic<bool> active{false};
  /// Handlers that may read the fields below.
  std::atomic<int> inFlight{0};
  ControlEventCalls* calls = nullptr;
  HANDLE runThread = nullptr;
  HANDLE ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EndingStack steps;
  std::function<void()> closingWait;
};

HandlerState& State() {
  static HandlerState* const state = new HandlerState;
  return *state;
}

/// The run's look at the events: clears the unseen bit and `clear`; returns the events before.
unsigned Look(unsigned clear) { return State().events.fetch_and(~(kUnseenBit | clear)); }

bool RunHasEnded(const HandlerState& state, DWORD milliseconds) {
  return WaitForSingleObject(state.ended, milliseconds) == WAIT_OBJECT_0;
}

/// Ends the run thread's request until the run looks at the events, for a bounded time.
void WakeRun(HandlerState& state) {
  for (int step = 0; step < kWakeSteps && (state.events & kUnseenBit) != 0; ++step) {
    if (RunHasEnded(state, 0)) return;
    state.calls->CancelWait(state.runThread);
    state.calls->Pause(kWakeStep);
  }
}

/// The run's ending on the handler's thread, which holds the gate: the process ends.
void EndRun(HandlerState& state, StopCause cause) {
  const bool breakKey = cause == StopCause::kBreakKey;
  const UINT status = breakKey ? 0 : kStoppedByEventStatus;
  state.calls->ArmDeadline(breakKey ? kBreakDeadline : kStopDeadline, status);
  state.steps.FinishAll(cause);
  state.calls->DisarmDeadline();
  if (breakKey && state.closingWait) state.closingWait();
  state.calls->EndProcess(status);
  // Reached only when the calls are a test's: the run's thread goes on.
  run_gate::GiveBack();
}

/// One event: its flag, the run woken, and the run ended here when it does not end itself.
void Deliver(HandlerState& state, unsigned bit, StopCause cause) {
  state.events.fetch_or(bit | kUnseenBit);
  WakeRun(state);
  if (RunHasEnded(state, cause == StopCause::kBreakKey ? kBreakGrace : kStopGrace)) return;
  // A run's thread that keeps the gate is busy, not held: it notices the event by itself.
  if (!run_gate::TakeWithin(kGateWait)) return;
  if (RunHasEnded(state, 0)) {
    run_gate::GiveBack();
    return;
  }
  EndRun(state, cause);
}

struct Delivery {
  unsigned bit;
  StopCause cause;
};

std::optional<Delivery> DeliveryOf(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return Delivery{kBreakBit, StopCause::kBreakKey};
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      return Delivery{kStopBit, StopCause::kStopRequest};
    default:
      return std::nullopt;
  }
}

}  // namespace

ControlEvents::ControlEvents() : ControlEvents(SystemControlEventCalls()) {}

ControlEvents::ControlEvents(ControlEventCalls& calls) {
  HandlerState& state = State();
  run_gate::Enter();
  state.calls = &calls;
  state.runThread = calls.TakeThread();
  state.events = 0;
  ResetEvent(state.ended);
  state.active = true;
  calls.Register(&ControlEvents::OnEvent);
}

ControlEvents::~ControlEvents() {
  HandlerState& state = State();
  state.calls->Unregister(&ControlEvents::OnEvent);
  RunEnded();
  state.active = false;
  // A handler that came before may still use the thread's handle.
  while (state.inFlight > 0) state.calls->Pause(1);
  state.calls->DropThread(state.runThread);
  state.runThread = nullptr;
  state.closingWait = nullptr;
  run_gate::Leave();
}

StopCause ControlEvents::Pending() const {
  const unsigned events = Look(0);
  if ((events & kStopBit) != 0) return StopCause::kStopRequest;
  if ((events & kBreakBit) != 0) return StopCause::kBreakKey;
  return StopCause::kNone;
}

bool ControlEvents::TakeBreak() { return (Look(kBreakBit) & kBreakBit) != 0; }

bool ControlEvents::StopEventCame() const { return (Look(0) & kStopBit) != 0; }

void ControlEvents::RunEnded() { SetEvent(State().ended); }

EndingSteps& ControlEvents::endingSteps() { return State().steps; }

void ControlEvents::SetClosingWait(std::function<void()> closingWait) {
  State().closingWait = std::move(closingWait);
}

BOOL WINAPI ControlEvents::OnEvent(DWORD event) {
  const std::optional<Delivery> delivery = DeliveryOf(event);
  if (!delivery) return FALSE;
  HandlerState& state = State();
  ++state.inFlight;
  const bool handled = state.active;
  if (handled) Deliver(state, delivery->bit, delivery->cause);
  --state.inFlight;
  return handled ? TRUE : FALSE;
}

}  // namespace dirweave
