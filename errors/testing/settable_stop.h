#pragma once

#include "errors/program_stop.h"

namespace dirweave::test {

/// A stop request that a test sets: no stop for the first `quietAsks` questions, `cause` from
/// then on, as a signal that arrives in the middle of the work.
class SettableStop : public StopRequest {
 public:
  StopCause cause = StopCause::kNone;
  int quietAsks = 0;
  /// How often the file layer asked.
  mutable int asked = 0;

  StopCause Pending() const override { return asked++ < quietAsks ? StopCause::kNone : cause; }
};

}  // namespace dirweave::test
