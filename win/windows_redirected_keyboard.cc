// Keys read byte by byte from a redirected standard input.

#include "win/windows_redirected_keyboard.h"

#include "win/run_gate.h"

namespace dirweave {

WindowsRedirectedKeyboard::WindowsRedirectedKeyboard(HANDLE input, ControlEvents& events)
    : input_(input), events_(events), decoder_(Charset::kUtf8) {}

Key WindowsRedirectedKeyboard::ReadKey() {
  for (;;) {
    if (events_.StopEventCame()) throw ProgramStop{StopCause::kStopRequest};
    if (events_.TakeBreak()) return Key::Of(KeyKind::kBreak);
    if (const std::optional<Key> key = decoder_.NextKeyBeforeRead(ended_)) return *key;
    unsigned char byte = 0;
    if (ReadByte(byte)) decoder_.Feed(byte);
  }
}

void WindowsRedirectedKeyboard::DiscardTypeAhead() {}

namespace {

/// One ReadFile of one byte; returns its Win32 error, 0 when it read.
DWORD ReadRequest(HANDLE input, unsigned char& byte, DWORD& count) {
  const BlockingRequest request(input);
  return ReadFile(input, &byte, 1, &count, nullptr) != 0 ? 0 : GetLastError();
}

}  // namespace

bool WindowsRedirectedKeyboard::ReadByte(unsigned char& byte) {
  DWORD count = 0;
  if (const DWORD error = ReadRequest(input_, byte, count); error != 0) {
    // A control event ended the wait: the loop looks at the events again.
    if (error == ERROR_OPERATION_ABORTED) return false;
    ended_ = true;  // the writer of a pipe has gone, or an error ends the input just the same
    return false;
  }
  if (count == 0) {
    ended_ = true;
    return false;
  }
  return true;
}

}  // namespace dirweave
