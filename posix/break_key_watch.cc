#include "posix/break_key_watch.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

#include "posix/foreground_group.h"
#include "posix/input_wait.h"

namespace dirweave {

namespace {

constexpr char kBreakByte = 3;  // Ctrl+C

}  // namespace

StopCause BreakKeyWatch::Pending() const {
  if (converting_ && keys_ >= 0 && --untilKeyCheck_ <= 0) {
    untilKeyCheck_ = kLooksPerKeyCheck;
    Look();
  }
  const StopCause signalled = signals_.Pending();
  return broken_ && signalled == StopCause::kNone ? StopCause::kBreakKey : signalled;
}

void BreakKeyWatch::Look() const {
  if (WatchedNow() < 0) return;
  ReadKeys(false);
  if (repaint_ && signals_.TakeRefresh()) repaint_();
}

DescriptorStops::WaitEnd BreakKeyWatch::WaitUntilReady(
    int descriptor, Readiness readiness, std::optional<std::chrono::milliseconds> limit) const {
  if (broken_) return WaitEnd::kStopPending;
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
    if (count <= 0) break;
    any = true;
    const std::string_view typed(block.data(), static_cast<std::size_t>(count));
    if (typed.find(kBreakByte) != std::string_view::npos) signals_.NoteBreakKey();
    if (keep_) keep_(typed);
    // While the form is asked a read may wait for keys: one read after each wait.
  } while (converting_ && count == static_cast<ssize_t>(block.size()));
  // A failed read, or nothing to read where the wait said there was: the terminal has gone,
  // and watching it would only wake every wait at once.
  const bool failed = count < 0 && errno != EINTR && errno != EAGAIN;
  if (failed || (woken && !any && count == 0)) keys_ = -1;
}

int BreakKeyWatch::WatchedNow() const {
  // Another process group holds the terminal: a read would stop the program (SIGTTIN).
  return keys_ >= 0 && InForeground(keys_) ? keys_ : -1;
}

}  // namespace dirweave
