#include "posix/key_wait_signals.h"

#include "errors/program_stop.h"

namespace dirweave {

bool TakeKeyWaitSignals(Signals& signals, const std::function<void()>& onRefresh) {
  if (signals.StopRequested()) throw ProgramStop{};
  if (signals.TakeRefresh() && onRefresh) onRefresh();
  return signals.TakeInterrupt();
}

}  // namespace dirweave
