#pragma once

#include <poll.h>

#include <chrono>
#include <optional>
#include <vector>

#include "errors/testing/stop_after_asks.h"
#include "posix/descriptor_stops.h"

namespace dirweave::test {

/// A stop request that a test sets (StopAfterAsks) with the waits of the POSIX layers. Its
/// waits never block: each is recorded and tells whether the descriptor is ready this instant. From
/// the wait after the first `quietWaits` on, `causeInWait` arrives as the wait begins, as a signal
/// that lands between the file layer's last look at the flags and its wait.
class SettableStop : public StopAfterAsks<DescriptorStops> {
 public:
  /// One wait the file layer asked for.
  struct AskedWait {
    int descriptor;
    Readiness readiness;
    std::optional<std::chrono::milliseconds> limit;
  };

  StopCause causeInWait = StopCause::kNone;
  int quietWaits = 0;
  /// Every wait asked for, in order.
  mutable std::vector<AskedWait> waits;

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
