#include "posix/input_wait.h"

#include <poll.h>
#include <pthread.h>

#include <array>
#include <cerrno>
#include <span>

namespace dirweave {

namespace {

timespec TimespecOf(std::chrono::milliseconds limit) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(limit - seconds);
  return timespec{static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

/// Waits for the events of `awaited` until `limit`, or until a handled signal arrives while
/// `(signals.*ends)()` is true. The handled signals stay blocked from the look at the flags to
/// the start of the wait, which unblocks them atomically. Returns ppoll's result; -1 for a
/// signal that ends the wait.
int Wait(std::span<pollfd> awaited, std::optional<std::chrono::milliseconds> limit,
         const Signals& signals, bool (Signals::*ends)() const) {
  const sigset_t handled = Signals::Handled();
  sigset_t unblocked;
  pthread_sigmask(SIG_BLOCK, &handled, &unblocked);
  if ((signals.*ends)()) {
    pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
    return -1;
  }
  const timespec timeout = TimespecOf(limit.value_or(std::chrono::milliseconds(0)));
  const int result = ppoll(awaited.data(), awaited.size(), limit ? &timeout : nullptr, &unblocked);
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
  // Another error than an interruption is left for the request to meet.
  return result < 0 && error != EINTR ? 1 : result;
}

WaitOutcome OutcomeOf(int result) {
  if (result == 0) return WaitOutcome::kTimedOut;
  return result < 0 ? WaitOutcome::kSignalled : WaitOutcome::kReady;
}

short EventsFor(Readiness readiness) {
  return readiness == Readiness::kReadable ? POLLIN : POLLOUT;
}

}  // namespace

WaitOutcome WaitForInput(int fd, std::optional<std::chrono::milliseconds> limit,
                         const Signals& signals) {
  std::array<pollfd, 1> awaited{{{fd, POLLIN, 0}}};
  return OutcomeOf(Wait(awaited, limit, signals, &Signals::AnyPending));
}

WaitOutcome WaitForFile(int fd, Readiness readiness, std::optional<std::chrono::milliseconds> limit,
                        const Signals& signals) {
  std::array<pollfd, 1> awaited{{{fd, EventsFor(readiness), 0}}};
  return OutcomeOf(Wait(awaited, limit, signals, &Signals::StopOrInterruptPending));
}

WatchedWait WaitForFileOrKeys(int fd, Readiness readiness,
                              std::optional<std::chrono::milliseconds> limit,
                              const Signals& signals, int keys) {
  std::array<pollfd, 2> awaited{{{fd, EventsFor(readiness), 0}, {keys, POLLIN, 0}}};
  const int result = Wait(awaited, limit, signals, &Signals::StopOrInterruptPending);
  if (result == 0) return WatchedWait::kTimedOut;
  if (result < 0) return WatchedWait::kSignalled;
  return awaited[0].revents != 0 ? WatchedWait::kFileReady : WatchedWait::kKeysReady;
}

}  // namespace dirweave
