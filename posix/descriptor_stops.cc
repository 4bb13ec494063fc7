#include "posix/descriptor_stops.h"

#include <poll.h>

namespace dirweave {

DescriptorStops::WaitEnd NoStopRequest::WaitUntilReady(
    int descriptor, Readiness readiness, std::optional<std::chrono::milliseconds> limit) const {
  const short events = readiness == Readiness::kReadable ? POLLIN : POLLOUT;
  pollfd awaited{descriptor, events, 0};
  const int result = ::poll(&awaited, 1, limit ? static_cast<int>(limit->count()) : -1);
  return result > 0 ? WaitEnd::kReady : WaitEnd::kNotReady;
}

}  // namespace dirweave
