#include "term/input_wait.h"

#include <poll.h>
#include <pthread.h>

#include <cerrno>

namespace dirweave {

namespace {

timespec TimespecOf(std::chrono::milliseconds limit) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(limit - seconds);
  return timespec{static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

/// Waits for `events` on `fd` until `limit`, or until a handled signal arrives while
/// `(signals.*ends)()` is true. The handled signals stay blocked from the look at the flags to
/// the start of the wait, which unblocks them atomically.
WaitOutcome Wait(int fd, short events, std::optional<std::chrono::milliseconds> limit,
                 const Signals& signals, bool (Signals::*ends)() const) {
  const sigset_t handled = Signals::Handled();
  sigset_t unblocked;
  pthread_sigmask(SIG_BLOCK, &handled, &unblocked);
  if ((signals.*ends)()) {
    pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
    return WaitOutcome::kSignalled;
  }
  pollfd awaited{fd, events, 0};
  const timespec timeout = TimespecOf(limit.value_or(std::chrono::milliseconds(0)));
  const int result = ppoll(&awaited, 1, limit ? &timeout : nullptr, &unblocked);
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
  if (result == 0) return WaitOutcome::kTimedOut;
  if (result < 0 && error == EINTR) return WaitOutcome::kSignalled;
  return WaitOutcome::kReady;  // ready, or an error that the request will meet
}

}  // namespace

WaitOutcome WaitForInput(int fd, std::optional<std::chrono::milliseconds> limit,
                         const Signals& signals) {
  return Wait(fd, POLLIN, limit, signals, &Signals::AnyPending);
}

WaitOutcome WaitForFile(int fd, Readiness readiness, std::optional<std::chrono::milliseconds> limit,
                        const Signals& signals) {
  const short events = readiness == Readiness::kReadable ? POLLIN : POLLOUT;
  return Wait(fd, events, limit, signals, &Signals::StopOrInterruptPending);
}

}  // namespace dirweave
