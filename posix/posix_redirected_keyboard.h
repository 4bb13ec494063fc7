#pragma once

#include <functional>

#include "host/charset.h"
#include "host/redirected_key_decoder.h"
#include "posix/signals.h"
#include "screen/key.h"

namespace dirweave {

/// Keys from redirected standard input, with no escape decoding: each byte is the key that gives
/// that character (KeyForByte), except that under a UTF-8 locale a UTF-8 character is the key
/// that typing it gives (RedirectedKeyDecoder): its code page 437 character, or the refused key
/// when code page 437 has none. Reads one byte per request, so
/// that the input after the last answer is left to whoever reads it next. When the input ends
/// ReadKey raises RunError 62, and does so again on every later call. Signals act as in a
/// terminal's key wait: SIGINT is the break key, SIGTERM and SIGHUP throw ProgramStop, a repaint
/// request calls `onRefresh`.
class PosixRedirectedKeyboard : public Keyboard {
 public:
  /// `charset` is the locale's, as for the terminal.
  PosixRedirectedKeyboard(int fd, Charset charset, Signals& signals,
                          std::function<void()> onRefresh);

  Key ReadKey() override;
  /// Nothing: the bytes of a redirected input were not typed ahead, they are the script.
  void DiscardTypeAhead() override;

 private:
  /// Reads the next byte into `byte`; false when a signal came first or the input ended.
  bool ReadByte(unsigned char& byte);

  int fd_;
  Signals& signals_;
  std::function<void()> onRefresh_;
  RedirectedKeyDecoder decoder_;
  bool ended_ = false;
};

}  // namespace dirweave
