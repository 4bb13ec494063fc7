#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include "posix/descriptor_stops.h"
#include "posix/signals.h"

namespace dirweave {

/// The file layer's stop request during a run: the stops of `signals`, and, once Watch is
/// called (the form is done), the break key read from the terminal by the program itself, so
/// that the terminal's interrupt key can stay off and no signal reaches the calling shell or
/// the rest of a pipeline. The terminal is looked at without waiting every
/// kLooksPerKeyCheck-th look at the stops (a regular file is read in 512-byte requests, so
/// about every 256 KiB of listing: a few milliseconds on a local disk, at a cost too small to
/// measure), and a wait for a pipe, a terminal or a device also wakes for a key. Ctrl+C
/// (byte 3) is the break key; every other key is discarded. While the program is in the
/// background the terminal is left alone. A repaint request (a resize, a return to the
/// foreground) found at such a look is handed to the watcher's repaint.
class BreakKeyWatch : public DescriptorStops {
 public:
  /// How many looks at the stops go by between two looks at the terminal.
  static constexpr int kLooksPerKeyCheck = 512;

  explicit BreakKeyWatch(Signals& signals) : signals_(signals) {}

  /// From now on watches the terminal on `keys`, whose reads must return at once when no key
  /// is there (RawMode::NeverWaitForKeys), and calls `repaint` for a repaint request.
  void Watch(int keys, std::function<void()> repaint = {}) {
    keys_ = keys;
    repaint_ = std::move(repaint);
  }

  StopCause Pending() const override;
  WaitEnd WaitUntilReady(int descriptor, Readiness readiness,
                         std::optional<std::chrono::milliseconds> limit) const override;

 private:
  /// Reads the keys there are; notes the break key among them. Stops watching at the
  /// terminal's end (`woken`: a wait said that the terminal had something to read).
  void ReadKeys(bool woken) const;
  /// Reads the keys and hands a repaint request on.
  void Look() const;
  /// The terminal to watch now: -1 when none is watched or the program is in the background.
  int WatchedNow() const;

  Signals& signals_;
  mutable int keys_ = -1;
  mutable int untilKeyCheck_ = kLooksPerKeyCheck;
  std::function<void()> repaint_;
};

}  // namespace dirweave
