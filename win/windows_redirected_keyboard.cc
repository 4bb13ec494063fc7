// Keys read byte by byte from a redirected standard input.

#include "win/windows_redirected_keyboard.h"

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

bool WindowsRedirectedKeyboard::ReadByte(unsigned char& byte) {
  DWORD count = 0;
  if (ReadFile(input_, &byte, 1, &count, nullptr) == 0) {
    // A control event ended the wait: the loop looks at the events again.
    if (GetLastError() == ERROR_OPERATION_ABORTED) return false;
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
