#include "posix/break_key_watch.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "posix/input_wait.h"

namespace dirweave {

namespace {

constexpr char kBreakByte = 3;  // Ctrl+C

}  // namespace

StopCause BreakKeyWatch::Pending() const {
  if (keys_ >= 0 && --untilKeyCheck_ <= 0) {
    untilKeyCheck_ = kLooksPerKeyCheck;
    Look();
  }
  return signals_.Pending();
}

void BreakKeyWatch::Look() const {
  if (WatchedNow() < 0) return;
  ReadKeys(false);
  if (repaint_ && signals_.TakeRefresh()) repaint_();
}

DescriptorStops::WaitEnd BreakKeyWatch::WaitUntilReady(
    int descriptor, Readiness readiness, std::optional<std::chrono::milliseconds> limit) const {
  const int keys = WatchedNow();
  if (keys < 0) return signals_.WaitUntilReady(descriptor, readiness, limit);
  switch (WaitForFileOrKeys(descriptor, readiness, limit, signals_, keys)) {
    case WatchedWait::kFileReady:
      return WaitEnd::kReady;
    case WatchedWait::kTimedOut:
      return WaitEnd::kNotReady;
    case WatchedWait::kKeysReady:
      ReadKeys(true);
      break;
    case WatchedWait::kSignalled:
      break;
  }
  return signals_.StopOrInterruptPending() ? WaitEnd::kStopPending : WaitEnd::kNotReady;
}

void BreakKeyWatch::ReadKeys(bool woken) const {
  std::array<char, 256> block;
  ssize_t count = 0;
  bool any = false;
  do {
    count = read(keys_, block.data(), block.size());
    any = any || count > 0;
    if (count > 0 && std::memchr(block.data(), kBreakByte, static_cast<std::size_t>(count))) {
      signals_.NoteBreakKey();
    }
  } while (count == static_cast<ssize_t>(block.size()));
  // A failed read, or nothing to read where the wait said there was: the terminal has gone,
  // and watching it would only wake every wait at once.
  const bool failed = count < 0 && errno != EINTR && errno != EAGAIN;
  if (failed || (woken && !any && count == 0)) keys_ = -1;
}

int BreakKeyWatch::WatchedNow() const {
  if (keys_ < 0) return -1;
  // Another process group holds the terminal: a read would stop the program (SIGTTIN).
  const pid_t foreground = tcgetpgrp(keys_);
  return foreground == -1 || foreground == getpgrp() ? keys_ : -1;
}

}  // namespace dirweave
