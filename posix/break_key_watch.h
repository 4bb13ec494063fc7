#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "posix/descriptor_stops.h"
#include "posix/signals.h"

namespace dirweave {

/// The stop request of a run (the file layer's, and the display's while a write waits for
/// room): the stops of `signals`, and Ctrl+C (byte 3) read from the terminal by the program
/// itself, so that the terminal's interrupt key can stay off and no signal reaches the calling
/// shell or the rest of a pipeline. While the form is asked (WatchWhileWriting) the terminal
/// is read only while a write waits for it to take output, and what is typed meanwhile is kept
/// for the keyboard. Once the form is done (Watch) the terminal is looked at without waiting
/// every kLooksPerKeyCheck-th look at the stops (a regular file is read in 512-byte requests,
/// so about every 256 KiB of listing: a few milliseconds on a local disk, at a cost too small
/// to measure), and every other key is discarded. Either way a wait for a pipe, a terminal or a
/// device also wakes for a key. While the program is in the background the terminal is left
/// alone. A repaint request (a resize, a return to the foreground) found at a look is handed
/// to the watcher's repaint.
class BreakKeyWatch : public DescriptorStops {
 public:
  /// How many looks at the stops go by between two looks at the terminal.
  static constexpr int kLooksPerKeyCheck = 512;

  explicit BreakKeyWatch(Signals& signals) : signals_(signals) {}

  /// Until Watch: watches the terminal on `keys` while a write waits for room, reading once
  /// each time the wait finds keys (so a read that waits for keys is never made); the bytes go
  /// to `keep` (when set: the keyboard, which takes them as typed keys; else discarded).
  void WatchWhileWriting(int keys, std::function<void(std::string_view typed)> keep = {}) {
    keys_ = keys;
    keep_ = std::move(keep);
  }
  /// From now on watches the terminal on `keys`, whose reads must return at once when no key
  /// is there (RawMode::NeverWaitForKeys), discards what is typed and calls `repaint` for a
  /// repaint request.
  void Watch(int keys, std::function<void()> repaint = {}) {
    keys_ = keys;
    keep_ = {};
    converting_ = true;
    repaint_ = std::move(repaint);
  }

  /// The keyboard has handed out the break key, which ends the run: from now on the break key
  /// is pending here (the keyboard has taken the signals' interrupt), so that no wait of the
  /// ending outlasts the stop bound.
  void BreakKeyTaken() { broken_ = true; }

  /// kStopRequest after SIGTERM or SIGHUP, else kBreakKey once the break key was typed or
  /// taken, or while a SIGINT is pending.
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
  bool converting_ = false;
  bool broken_ = false;
  mutable int untilKeyCheck_ = kLooksPerKeyCheck;
  std::function<void(std::string_view)> keep_;
  std::function<void()> repaint_;
};

}  // namespace dirweave
