#include "posix/raw_mode.h"

#include <unistd.h>

#include <cerrno>

#include "posix/emergency_restore.h"

namespace dirweave {

namespace {

/// Sets `modes` at once. From the background the system stops the program first (SIGTTOU);
/// once it continues the call is made again, so the modes are set all the same.
int SetModesNow(int fd, const termios& modes) {
  int result = 0;
  do {
    result = tcsetattr(fd, TCSANOW, &modes);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

termios RawModesFrom(const termios& original) {
  termios raw = original;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON);    // Ctrl+S and Ctrl+Q are keys, not flow control
  raw.c_iflag &= ~static_cast<tcflag_t>(IXOFF);   // and are never sent to pace the input
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL);   // Enter stays CR (13), Ctrl+J stays LF (10)
  raw.c_iflag &= ~static_cast<tcflag_t>(INLCR);   // LF is not turned into CR
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNCR);   // CR is not dropped
  raw.c_iflag &= ~static_cast<tcflag_t>(ISTRIP);  // all eight bits of every byte arrive
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT);  // a line break does not raise SIGINT
  raw.c_iflag &= ~static_cast<tcflag_t>(INPCK);   // no parity checking on the bytes
  raw.c_iflag &= ~static_cast<tcflag_t>(PARMRK);  // and no marks inserted for parity errors
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO);    // the program draws what is typed itself
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHONL);  // not even a line feed is echoed
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);  // bytes arrive at once, not by lines
  raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);    // Ctrl+C, Ctrl+Z, Ctrl+\ are keys, not signals
  raw.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);  // Ctrl+V and Ctrl+O are keys too
  raw.c_cc[VMIN] = 1;                             // a read returns as soon as one byte is there
  raw.c_cc[VTIME] = 0;                            // with no timer between bytes
  return raw;
}

RawMode::RawMode(int fd) : fd_(fd) {
  if (isatty(fd_) == 0 || tcgetattr(fd_, &original_) != 0) return;
  raw_ = RawModesFrom(original_);
  ArmModeRestore(fd_, original_, raw_);
  // TCSANOW keeps the keys typed before the switch; they are read as keys.
  if (SetModesNow(fd_, raw_) != 0) {
    DisarmModeRestore();
    return;
  }
  active_ = true;
}

RawMode::~RawMode() { Restore(); }

void RawMode::Restore() {
  if (!active_) return;
  active_ = false;
  DisarmModeRestore();
  // TCSAFLUSH would wait for the output to drain, for ever on a terminal that stopped reading.
  SetModesNow(fd_, original_);
  tcflush(fd_, TCIFLUSH);
}

void RawMode::NeverWaitForKeys() {
  if (!active_) return;
  raw_.c_cc[VMIN] = 0;
  raw_.c_cc[VTIME] = 0;
  ArmModeRestore(fd_, original_, raw_);
  SetModesNow(fd_, raw_);
}

void RawMode::Reapply() {
  if (active_) SetModesNow(fd_, raw_);
}

}  // namespace dirweave
