#include "posix/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace dirweave {

bool WriteAll(int fd, std::string_view bytes, const DescriptorStops& stops, RoomWait wait) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    const int error = written < 0 ? errno : 0;
    if (error == EAGAIN || error == EWOULDBLOCK) {
      if (wait == RoomWait::kNone) return false;
      if (stops.WaitUntilReady(fd, Readiness::kWritable, std::nullopt) ==
          DescriptorStops::WaitEnd::kStopPending) {
        return false;
      }
    } else if (error == EINTR) {
      if (stops.Pending() != StopCause::kNone) return false;
    } else {
      return true;
    }
  }
  return true;
}

}  // namespace dirweave
