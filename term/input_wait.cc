#include "term/input_wait.h"

#include <pthread.h>
#include <sys/select.h>

#include <cerrno>

namespace dirweave {

namespace {

timespec TimespecOf(std::chrono::milliseconds limit) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(limit - seconds);
  return timespec{static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

}  // namespace

WaitOutcome WaitForInput(int fd, std::optional<std::chrono::milliseconds> limit,
                         const Signals& signals) {
  const sigset_t handled = Signals::Handled();
  sigset_t unblocked;
  pthread_sigmask(SIG_BLOCK, &handled, &unblocked);
  if (signals.AnyPending()) {
    pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
    return WaitOutcome::kSignalled;
  }
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(fd, &readable);
  const timespec timeout = TimespecOf(limit.value_or(std::chrono::milliseconds(0)));
  const int result =
      pselect(fd + 1, &readable, nullptr, nullptr, limit ? &timeout : nullptr, &unblocked);
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
  if (result == 0) return WaitOutcome::kTimedOut;
  if (result < 0 && error == EINTR) return WaitOutcome::kSignalled;
  return WaitOutcome::kReady;  // ready, or an error that the read will meet
}

}  // namespace dirweave
