#pragma once

#include <poll.h>

#include <chrono>
#include <optional>
#include <vector>

#include "errors/descriptor_stops.h"

namespace dirweave::test {

/// A stop request that a test sets: no stop for the first `quietAsks` questions, `cause` from
/// then on, as a signal that arrives in the middle of the work. Its waits never block: each is
/// recorded and tells whether the descriptor is ready this instant. From the wait after the
/// first `quietWaits` on, `causeInWait` arrives as the wait begins, as a signal that lands
/// between the file layer's last look at the flags and its wait.
class SettableStop : public DescriptorStops {
 public:
  /// One wait the file layer asked for.
  struct AskedWait {
    int descriptor;
    Readiness readiness;
    std::optional<std::chrono::milliseconds> limit;
  };

  mutable StopCause cause = StopCause::kNone;
  int quietAsks = 0;
  /// How often the file layer asked.
  mutable int asked = 0;
  StopCause causeInWait = StopCause::kNone;
  int quietWaits = 0;
  /// Every wait asked for, in order.
  mutable std::vector<AskedWait> waits;

  StopCause Pending() const override { return asked++ < quietAsks ? StopCause::kNone : cause; }

  WaitEnd WaitUntilReady(int descriptor, Readiness readiness,
                         std::optional<std::chrono::milliseconds> limit) const override {
    waits.push_back({descriptor, readiness, limit});
    if (causeInWait != StopCause::kNone && static_cast<int>(waits.size()) > quietWaits) {
      cause = causeInWait;
    }
    if (Pending() != StopCause::kNone) return WaitEnd::kStopPending;
    const short events = readiness == Readiness::kReadable ? POLLIN : POLLOUT;
    pollfd awaited{descriptor, events, 0};
    return ::poll(&awaited, 1, 0) > 0 ? WaitEnd::kReady : WaitEnd::kNotReady;
  }
};

}  // namespace dirweave::test
