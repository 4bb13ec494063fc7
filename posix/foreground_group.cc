#include "posix/foreground_group.h"

#include <unistd.h>

namespace dirweave {

bool InForeground(int fd) {
  const pid_t foreground = tcgetpgrp(fd);
  return foreground == -1 || foreground == getpgrp();
}

}  // namespace dirweave
