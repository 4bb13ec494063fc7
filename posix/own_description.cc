#include "posix/own_description.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace dirweave {

namespace {

/// True when `fd` is the controlling side of a pseudo-terminal.
bool IsPseudoTerminalController(int fd) {
#ifdef TIOCGPTN
  unsigned int number = 0;
  return ioctl(fd, TIOCGPTN, &number) == 0;
#else
  (void)fd;
  return false;
#endif
}

}  // namespace

int OpenOwnDescription(int fd, int flags) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return -1;
  const bool terminal = isatty(fd) != 0;
  if (terminal && IsPseudoTerminalController(fd)) return -1;
  if (!terminal && !S_ISFIFO(info.st_mode)) return -1;
  flags |= O_NOCTTY | O_CLOEXEC;
  if (const char* name = terminal ? ttyname(fd) : nullptr) {
    const int own = open(name, flags);
    if (own >= 0) return own;
  }
  return open(("/proc/self/fd/" + std::to_string(fd)).c_str(), flags);
}

}  // namespace dirweave
