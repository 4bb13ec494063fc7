#include "term/redirected_keyboard.h"

#include <unistd.h>

#include <cerrno>

#include "errors/run_error.h"
#include "term/input_wait.h"
#include "term/key_wait_signals.h"

namespace dirweave {

RedirectedKeyboard::RedirectedKeyboard(int fd, Charset charset, Signals& signals,
                                       std::function<void()> onRefresh)
    : fd_(fd), signals_(signals), onRefresh_(std::move(onRefresh)), decoder_(charset) {}

Key RedirectedKeyboard::ReadKey() {
  for (;;) {
    if (TakeKeyWaitSignals(signals_, onRefresh_)) return Key::Of(KeyKind::kBreak);
    if (const std::optional<Key> key = decoder_.NextKey()) return *key;
    if (next_ < filled_) {
      decoder_.Feed(block_[next_++]);
      continue;
    }
    if (ended_) {
      decoder_.End();
      if (const std::optional<Key> key = decoder_.NextKey()) return *key;
      throw RunError(kInputEnded);
    }
    Fill();
  }
}

void RedirectedKeyboard::DiscardTypeAhead() {}

bool RedirectedKeyboard::Fill() {
  // A pipe may keep the program waiting: the wait lets signals through.
  if (WaitForInput(fd_, std::nullopt, signals_) == WaitOutcome::kSignalled) return false;
  const ssize_t count = read(fd_, block_.data(), block_.size());
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (count <= 0) {
    ended_ = true;  // the end of the input, or an error that ends it just the same
    return false;
  }
  next_ = 0;
  filled_ = static_cast<std::size_t>(count);
  return true;
}

}  // namespace dirweave
