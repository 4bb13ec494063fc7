#include "posix/key_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include "posix/own_description.h"

namespace dirweave {

KeyTerminal::KeyTerminal() {
  if (isatty(STDIN_FILENO) != 0) {
    fd_ = STDIN_FILENO;
    typed_ = true;
    return;
  }
  if (isatty(STDOUT_FILENO) == 0) return;
  fd_ = OpenOwnDescription(STDOUT_FILENO, O_RDONLY | O_NONBLOCK);
  owned_ = fd_ >= 0;
  if (!owned_ && (fcntl(STDOUT_FILENO, F_GETFL) & O_ACCMODE) == O_RDWR) fd_ = STDOUT_FILENO;
}

KeyTerminal::~KeyTerminal() {
  if (owned_) close(fd_);
}

}  // namespace dirweave
