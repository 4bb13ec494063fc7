#pragma once

#include <functional>
#include <string_view>

#include "host/charset.h"
#include "host/key_decoder.h"
#include "posix/signals.h"
#include "screen/key.h"

namespace dirweave {

/// The keyboard of a terminal in raw mode: reads what the terminal sends in blocks and decodes
/// it into keys. SIGINT while a key is awaited is the break key; SIGTERM and SIGHUP, and the
/// terminal going away, make ReadKey throw ProgramStop; a repaint request (resize, return to
/// the foreground) calls `onRefresh` from within the wait.
class TerminalKeyboard : public Keyboard {
 public:
  TerminalKeyboard(int fd, Charset charset, Signals& signals, std::function<void()> onRefresh);

  Key ReadKey() override;
  /// Drops the decoder's keys and sequence and the input the terminal holds (TCIFLUSH; not in
  /// the background, where the terminal is the shell's).
  void DiscardTypeAhead() override;
  /// Takes bytes typed on the terminal that were read elsewhere (while a write waited), as if
  /// they had been read here just now.
  void TakeTyped(std::string_view bytes);

 private:
  void ReadAvailable();
  std::optional<std::chrono::milliseconds> WaitLimit() const;

  int fd_;
  Signals& signals_;
  std::function<void()> onRefresh_;
  KeyDecoder decoder_;
};

}  // namespace dirweave
