#include "posix/testing/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace dirweave::test {

namespace {

constexpr int kPatienceMs = 5000;

bool Readable(int fd, int timeoutMs) {
  pollfd entry{fd, POLLIN, 0};
  return poll(&entry, 1, timeoutMs) > 0 && (entry.revents & POLLIN) != 0;
}

}  // namespace

PseudoTerminal::PseudoTerminal(TerminalSize size) {
  controller_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (controller_ < 0 || grantpt(controller_) != 0 || unlockpt(controller_) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  terminal_ = open(ptsname(controller_), O_RDWR | O_NOCTTY);
  if (terminal_ < 0) throw std::runtime_error("cannot open the pseudo-terminal");
  termios modes{};
  tcgetattr(terminal_, &modes);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tcsetattr(terminal_, TCSANOW, &modes);
  Resize(size);
}

PseudoTerminal::~PseudoTerminal() {
  close(terminal_);
  HangUp();
}

void PseudoTerminal::Type(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t written = write(controller_, bytes.data(), bytes.size());
    if (written <= 0) throw std::runtime_error("cannot type");
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string PseudoTerminal::ReadOutput(std::size_t atLeast) const {
  std::string output;
  std::array<char, 4096> block;
  while (Readable(controller_, output.size() < atLeast ? kPatienceMs : 20)) {
    const ssize_t count = read(controller_, block.data(), block.size());
    if (count <= 0) break;
    output.append(block.data(), static_cast<std::size_t>(count));
  }
  return output;
}

bool PseudoTerminal::WaitForTypedInput() const { return Readable(terminal_, kPatienceMs); }

void PseudoTerminal::FillOutput() const {
  const int own = open(ptsname(controller_), O_WRONLY | O_NOCTTY | O_NONBLOCK);
  if (own < 0) throw std::runtime_error("cannot open the pseudo-terminal");
  const std::string block(1024, 'x');
  // The terminal moves its output on in the background: full is when it stays full a while.
  for (int quiet = 0; quiet < 10; ++quiet) {
    for (const std::size_t size : {block.size(), std::size_t{64}, std::size_t{1}}) {
      while (write(own, block.data(), size) > 0) quiet = 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  close(own);
}

void PseudoTerminal::Resize(TerminalSize size) const {
  winsize window{};
  window.ws_row = static_cast<unsigned short>(size.rows);
  window.ws_col = static_cast<unsigned short>(size.columns);
  ioctl(controller_, TIOCSWINSZ, &window);
}

void PseudoTerminal::HangUp() {
  if (controller_ >= 0) close(controller_);
  controller_ = -1;
}

}  // namespace dirweave::test
