#pragma once

#include <functional>

#include "screen/key.h"
#include "term/signals.h"

namespace dirweave {

/// Keys from redirected standard input: each byte is the key that gives that character
/// (KeyForByte), with no escape decoding. Reads one byte per request, so that the input after
/// the last answer is left to whoever reads it next. When the input ends ReadKey raises
/// RunError 62, and does so again on every later call. Signals act as in a terminal's key
/// wait: SIGINT is the break key, SIGTERM and SIGHUP throw ProgramStop, a repaint request calls
/// `onRefresh`.
class RedirectedKeyboard : public Keyboard {
 public:
  RedirectedKeyboard(int fd, Signals& signals, std::function<void()> onRefresh);

  Key ReadKey() override;
  /// Nothing: the bytes of a redirected input were not typed ahead, they are the script.
  void DiscardTypeAhead() override;

 private:
  /// Reads the next byte into `byte`; false when a signal came first or the input ended.
  bool ReadByte(unsigned char& byte);

  int fd_;
  Signals& signals_;
  std::function<void()> onRefresh_;
  bool ended_ = false;
};

}  // namespace dirweave
