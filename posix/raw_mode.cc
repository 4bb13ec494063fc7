#include "posix/raw_mode.h"

#include <unistd.h>

#include <cerrno>

#include "posix/emergency_restore.h"
#include "posix/foreground_group.h"

namespace dirweave {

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

RawMode::RawMode(int fd, const Signals* signals) : fd_(fd), signals_(signals) {
  if (isatty(fd_) == 0 || tcgetattr(fd_, &original_) != 0) return;
  raw_ = RawModesFrom(original_);
  ArmModeRestore(fd_, original_, raw_);
  // TCSANOW keeps the keys typed before the switch; they are read as keys.
  if (!SetModesNow(raw_)) {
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
  // In the background the modes were given back when the program stopped, and the terminal is
  // the shell's now.
  if (!InForeground(fd_)) return;
  // TCSAFLUSH would wait for the output to drain, for ever on a terminal that stopped reading.
  SetModesNow(original_);
  tcflush(fd_, TCIFLUSH);
}

void RawMode::NeverWaitForKeys() {
  if (!active_) return;
  raw_.c_cc[VMIN] = 0;
  raw_.c_cc[VTIME] = 0;
  ArmModeRestore(fd_, original_, raw_);
  SetModesNow(raw_);
}

void RawMode::Reapply() {
  if (active_ && InForeground(fd_) && !Ending()) SetModesNow(raw_);
}

bool RawMode::SetModesNow(const termios& modes) const {
  for (;;) {
    if (tcsetattr(fd_, TCSANOW, &modes) == 0) return true;
    if (errno != EINTR || Ending()) return false;
  }
}

bool RawMode::Ending() const { return signals_ != nullptr && signals_->StopOrInterruptPending(); }

}  // namespace dirweave
