#pragma once

// A clock for the tries at busy files that the test moves: each pause adds its span at once.

#include <chrono>
#include <functional>

#include "win/busy_file_retry.h"

namespace dirweave::test {

/// A RetryClock whose time stands still but for its pauses (and what the test adds); counts
/// the pauses and calls `onPause` with the count after each one.
class FakeRetryClock : public RetryClock {
 public:
  std::chrono::milliseconds Now() const override { return now; }
  void Pause(std::chrono::milliseconds span) override {
    now += span;
    ++pauses;
    if (onPause) onPause(pauses);
  }

  std::chrono::milliseconds now{123456};
  int pauses = 0;
  std::function<void(int)> onPause;
};

}  // namespace dirweave::test
