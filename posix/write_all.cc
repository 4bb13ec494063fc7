#include "posix/write_all.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace dirweave {

namespace {

using Clock = std::chrono::steady_clock;

/// What a write needs to know of its descriptor.
struct Target {
  int fd;
  bool blocks;  ///< a write may wait for room: the description is not non-blocking
  bool pipe;
};

Target TargetOf(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  struct stat info {};
  const bool pipe = fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
  return Target{fd, flags >= 0 && (flags & O_NONBLOCK) == 0, pipe};
}

/// How much of `size` bytes one write() hands `target`.
std::size_t PieceFor(const Target& target, std::size_t size) {
  return target.blocks && target.pipe ? std::min<std::size_t>(size, PIPE_BUF) : size;
}

/// Waits up to `timeoutMs` (-1: no limit) for room on `fd`; true when there is room (or an
/// error for the write to meet).
bool PollRoom(int fd, int timeoutMs) {
  pollfd room{fd, POLLOUT, 0};
  return poll(&room, 1, timeoutMs) == 1;
}

/// Writes `bytes` to `target`, asking `room` before each write when it blocks, and after a
/// write it refused when it does not; `goOn` after a write that a signal interrupted. Either
/// gives up by returning false.
template <typename Room, typename GoOn>
bool WriteWith(const Target& target, std::string_view bytes, Room room, GoOn goOn) {
  while (!bytes.empty()) {
    if (target.blocks && !room()) return false;
    const ssize_t written = write(target.fd, bytes.data(), PieceFor(target, bytes.size()));
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    const int error = written < 0 ? errno : 0;
    if (error == EAGAIN || error == EWOULDBLOCK) {
      if (!target.blocks && !room()) return false;
    } else if (error == EINTR) {
      if (!goOn()) return false;
    } else {
      return true;
    }
  }
  return true;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes, const DescriptorStops& stops, RoomWait wait) {
  const auto room = [&] {
    if (PollRoom(fd, 0)) return true;
    if (wait == RoomWait::kNone) return false;
    for (;;) {
      switch (stops.WaitUntilReady(fd, Readiness::kWritable, std::nullopt)) {
        case DescriptorStops::WaitEnd::kReady:
          return true;
        case DescriptorStops::WaitEnd::kStopPending:
          return false;
        case DescriptorStops::WaitEnd::kNotReady:
          break;
      }
    }
  };
  const auto goOn = [&] { return stops.Pending() == StopCause::kNone; };
  return WriteWith(TargetOf(fd), bytes, room, goOn);
}

bool WriteBefore(int fd, std::string_view bytes, Clock::time_point deadline) {
  const auto left = [deadline] {
    const auto rest = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(rest.count(), 0));
  };
  const auto room = [&] {
    for (;;) {
      const int timeout = left();
      if (PollRoom(fd, timeout)) return true;
      if (errno != EINTR || timeout == 0) return false;
    }
  };
  const auto goOn = [&] { return left() > 0; };
  return WriteWith(TargetOf(fd), bytes, room, goOn);
}

}  // namespace dirweave
