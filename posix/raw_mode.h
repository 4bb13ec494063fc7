#pragma once

#include <termios.h>

#include "posix/signals.h"

namespace dirweave {

/// The input modes that hand every key to the program as bytes: no echo, no line editing, no
/// signal keys, no flow control, no CR to NL translation. Output processing is left as it is.
termios RawModesFrom(const termios& original);

/// Keeps the terminal on one file descriptor in raw input mode while it lives, and is sure to
/// put the original modes back: Restore, the destructor, or (when the program ends some other
/// way) the emergency restore. Setting the modes from the background stops the program until
/// it is in the foreground again, as it does any program that needs its terminal; once
/// `signals` (when given) has a stop request or an interrupt pending the run is ending, and
/// that wait ends without the modes.
class RawMode {
 public:
  /// Switches `fd` to raw input mode. Does nothing when `fd` is no terminal or its modes
  /// cannot be read or set.
  explicit RawMode(int fd, const Signals* signals = nullptr);
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  /// Puts the original modes back; from then on does nothing. The modes change at once, without
  /// waiting for output that a terminal does not take, and input not yet read is discarded, so
  /// that no key typed for this program reaches the next one. In the background it leaves the
  /// terminal to the shell, which got the modes when the program stopped.
  void Restore();
  /// While active, makes a read of the terminal return at once also when no key is there, so
  /// that the keys can be looked at between other work; the signal keys stay keys.
  void NeverWaitForKeys();
  /// Sets raw mode again while active, for when another program (the shell, while this one
  /// was stopped) has changed the modes; not in the background, nor once the run is ending.
  void Reapply();
  /// True from a successful switch until Restore.
  bool active() const { return active_; }

 private:
  /// Sets `modes` at once; a call that a signal interrupted (the program was stopped) is made
  /// again unless the run is ending. True when the modes were set.
  bool SetModesNow(const termios& modes) const;
  bool Ending() const;

  int fd_;
  const Signals* signals_;
  termios original_{};
  termios raw_{};
  bool active_ = false;
};

}  // namespace dirweave
