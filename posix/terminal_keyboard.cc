#include "posix/terminal_keyboard.h"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "errors/program_stop.h"
#include "posix/foreground_group.h"
#include "posix/input_wait.h"
#include "posix/key_wait_signals.h"

namespace dirweave {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadBlock = 256;

}  // namespace

TerminalKeyboard::TerminalKeyboard(int fd, Charset charset, Signals& signals,
                                   std::function<void()> onRefresh)
    : fd_(fd), signals_(signals), onRefresh_(std::move(onRefresh)), decoder_(charset) {}

Key TerminalKeyboard::ReadKey() {
  for (;;) {
    if (TakeKeyWaitSignals(signals_, onRefresh_)) return Key::Of(KeyKind::kBreak);
    if (const std::optional<Key> key = decoder_.TakeKey()) return *key;
    switch (WaitForInput(fd_, WaitLimit(), signals_)) {
      case WaitOutcome::kReady:
        ReadAvailable();
        break;
      case WaitOutcome::kTimedOut:
        decoder_.Expire(Clock::now());
        break;
      case WaitOutcome::kSignalled:
        break;
    }
  }
}

void TerminalKeyboard::DiscardTypeAhead() {
  if (InForeground(fd_)) tcflush(fd_, TCIFLUSH);
  decoder_.Reset();
}

void TerminalKeyboard::TakeTyped(std::string_view bytes) {
  const Clock::time_point now = Clock::now();
  for (const char byte : bytes) decoder_.Feed(static_cast<unsigned char>(byte), now);
}

void TerminalKeyboard::ReadAvailable() {
  std::array<char, kReadBlock> block;
  const ssize_t count = read(fd_, block.data(), block.size());
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // The end of input or an error on a terminal means it has gone (hung up).
  if (count <= 0) throw ProgramStop{};
  TakeTyped(std::string_view(block.data(), static_cast<std::size_t>(count)));
}

std::optional<std::chrono::milliseconds> TerminalKeyboard::WaitLimit() const {
  const std::optional<KeyDecoder::Time> deadline = decoder_.Deadline();
  if (!deadline) return std::nullopt;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
  return std::max(left, std::chrono::milliseconds(0));
}

}  // namespace dirweave
