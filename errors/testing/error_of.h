#pragma once

#include "errors/program_stop.h"
#include "errors/run_error.h"

namespace dirweave::test {

/// Runs `action` and returns the number of the RunError it raised, or 0 when it raised none.
template <typename Action>
int ErrorOf(Action&& action) {
  try {
    action();
  } catch (const RunError& error) {
    return error.number();
  }
  return 0;
}

/// Runs `action` and returns the cause of the ProgramStop it threw, or kNone when it threw none.
template <typename Action>
StopCause StopOf(Action&& action) {
  try {
    action();
  } catch (const ProgramStop& stop) {
    return stop.cause;
  }
  return StopCause::kNone;
}

}  // namespace dirweave::test
