// A stop request that a test sets to come after a number of questions.
#pragma once

#include "errors/program_stop.h"

namespace dirweave::test {

/// A stop request that a test sets: no stop for the first `quietAsks` questions, `cause` from
/// then on, as a signal that arrives in the middle of the work. `Request` is the kind of stop
/// request it serves as (StopRequest, or one with waits of its own).
template <typename Request = StopRequest>
class StopAfterAsks : public Request {
 public:
  mutable StopCause cause = StopCause::kNone;
  int quietAsks = 0;
  /// How often the file layer asked.
  mutable int asked = 0;

  StopCause Pending() const override { return asked++ < quietAsks ? StopCause::kNone : cause; }
};

}  // namespace dirweave::test
