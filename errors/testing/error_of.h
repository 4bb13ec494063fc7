#pragma once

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

}  // namespace dirweave::test
