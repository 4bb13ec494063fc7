#pragma once

// The keys of a redirected standard input on Windows.

#include "host/redirected_key_decoder.h"
#include "screen/key.h"
#include "win/control_events.h"
#include "win/windows_api.h"

namespace dirweave {

/// Keys from a redirected standard input (a file or a pipe), read one byte per request so that
/// the input after the last answer is left to whoever reads it next, and decoded as under a
/// UTF-8 locale (RedirectedKeyDecoder): the UTF-8 form of a code page 437 character is that
/// character's key, every other byte the key that gives that byte. When the input ends ReadKey
/// raises RunError 62, and does so again on every later call. Ctrl+C and Ctrl+Break are the
/// break key; a close, logoff or shutdown event throws ProgramStop.
class WindowsRedirectedKeyboard : public Keyboard {
 public:
  WindowsRedirectedKeyboard(HANDLE input, ControlEvents& events);

  Key ReadKey() override;
  /// Nothing: the bytes of a redirected input were not typed ahead, they are the script.
  void DiscardTypeAhead() override;

 private:
  /// Reads the next byte into `byte`; false when an event ended the read or the input ended.
  bool ReadByte(unsigned char& byte);

  HANDLE input_;
  ControlEvents& events_;
  RedirectedKeyDecoder decoder_;
  bool ended_ = false;
};

}  // namespace dirweave
