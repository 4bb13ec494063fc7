#pragma once

#include "errors/program_stop.h"

namespace dirweave {

/// What one layer of a run (the main sequence, the host's console ...) has to do at the end,
/// for a host on which the run's own thread may be held in a request that nothing ends: the
/// host then carries it out on another thread.
class EndingStep {
 public:
  virtual ~EndingStep() = default;
  /// Carries out what this layer has left of its ending, for a run stopped by `cause`. Called
  /// at most once, while the run's own thread waits in a request and goes no further.
  virtual void FinishElsewhere(StopCause cause) noexcept = 0;
};

/// Where a host keeps the ending steps of the layers that are running, the innermost last.
class EndingSteps {
 public:
  virtual ~EndingSteps() = default;
  /// Adds `step` as the innermost.
  virtual void Push(EndingStep& step) = 0;
  /// Takes off the innermost step.
  virtual void Pop() noexcept = 0;
};

/// Keeps `step` among `steps` for as long as it lives; does nothing without `steps`.
class ScopedEndingStep {
 public:
  ScopedEndingStep(EndingSteps* steps, EndingStep& step) : steps_(steps) {
    if (steps_ != nullptr) steps_->Push(step);
  }
  ~ScopedEndingStep() {
    if (steps_ != nullptr) steps_->Pop();
  }
  ScopedEndingStep(const ScopedEndingStep&) = delete;
  ScopedEndingStep& operator=(const ScopedEndingStep&) = delete;

 private:
  EndingSteps* steps_;
};

}  // namespace dirweave
