#include "posix/posix_redirected_keyboard.h"

#include <unistd.h>

#include <cerrno>

#include "posix/input_wait.h"
#include "posix/key_wait_signals.h"

namespace dirweave {

PosixRedirectedKeyboard::PosixRedirectedKeyboard(int fd, Charset charset, Signals& signals,
                                                 std::function<void()> onRefresh)
    : fd_(fd), signals_(signals), onRefresh_(std::move(onRefresh)), decoder_(charset) {}

Key PosixRedirectedKeyboard::ReadKey() {
  for (;;) {
    if (TakeKeyWaitSignals(signals_, onRefresh_)) return Key::Of(KeyKind::kBreak);
    if (const std::optional<Key> key = decoder_.NextKeyBeforeRead(ended_)) return *key;
    unsigned char byte = 0;
    if (ReadByte(byte)) decoder_.Feed(byte);
  }
}

void PosixRedirectedKeyboard::DiscardTypeAhead() {}

bool PosixRedirectedKeyboard::ReadByte(unsigned char& byte) {
  // A pipe may keep the program waiting: the wait lets signals through.
  if (WaitForInput(fd_, std::nullopt, signals_) == WaitOutcome::kSignalled) return false;
  const ssize_t count = read(fd_, &byte, 1);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (count <= 0) {
    ended_ = true;  // the end of the input, or an error that ends it just the same
    return false;
  }
  return true;
}

}  // namespace dirweave
