#include "posix/display_output.h"

#include <fcntl.h>
#include <unistd.h>

#include "posix/write_all.h"

namespace dirweave {

namespace {

/// A new non-blocking description of the terminal on `fd`, -1 when `fd` is no terminal or it
/// cannot be opened.
int OpenOwnDescription(int fd) {
  if (isatty(fd) == 0) return -1;
  const char* name = ttyname(fd);
  if (name == nullptr) return -1;
  return open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

DisplayOutput::DisplayOutput(int fd, const DescriptorStops& stops)
    : given_(fd), own_(OpenOwnDescription(fd)), stops_(stops) {}

DisplayOutput::~DisplayOutput() {
  if (own_ >= 0) close(own_);
}

void DisplayOutput::Write(std::string_view bytes) {
  const RoomWait wait = hurried_ ? RoomWait::kNone : RoomWait::kUntilStop;
  if (own_ >= 0) {
    if (!WriteAll(own_, bytes, stops_, wait)) hurried_ = true;
    return;
  }
  const int flags = fcntl(given_, F_GETFL);
  const bool switched =
      flags >= 0 && (flags & O_NONBLOCK) == 0 && fcntl(given_, F_SETFL, flags | O_NONBLOCK) == 0;
  if (!WriteAll(given_, bytes, stops_, wait)) hurried_ = true;
  if (switched) fcntl(given_, F_SETFL, flags);
}

}  // namespace dirweave
