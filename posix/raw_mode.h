#pragma once

#include <termios.h>

namespace dirweave {

/// The input modes that hand every key to the program as bytes: no echo, no line editing, no
/// signal keys, no flow control, no CR to NL translation. Output processing is left as it is.
termios RawModesFrom(const termios& original);

/// Keeps the terminal on one file descriptor in raw input mode while it lives, and is sure to
/// put the original modes back: Restore, the destructor, or (when the program ends some other
/// way) the emergency restore.
class RawMode {
 public:
  /// Switches `fd` to raw input mode. Does nothing when `fd` is no terminal or its modes
  /// cannot be read or set.
  explicit RawMode(int fd);
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  /// Puts the original modes back; from then on does nothing. The modes change at once, without
  /// waiting for output that a terminal does not take, and input not yet read is discarded, so
  /// that no key typed for this program reaches the next one.
  void Restore();
  /// While active, makes a read of the terminal return at once also when no key is there, so
  /// that the keys can be looked at between other work; the signal keys stay keys.
  void NeverWaitForKeys();
  /// Sets raw mode again while active, for when another program (the shell, while this one
  /// was stopped) has changed the modes.
  void Reapply();
  /// True from a successful switch until Restore.
  bool active() const { return active_; }

 private:
  int fd_;
  termios original_{};
  termios raw_{};
  bool active_ = false;
};

}  // namespace dirweave
