#include "posix/display_output.h"

#include <fcntl.h>
#include <unistd.h>

#include "posix/own_description.h"
#include "posix/restore_wait.h"
#include "posix/write_all.h"

namespace dirweave {

DisplayOutput::DisplayOutput(int fd, const DescriptorStops& stops)
    : given_(fd), own_(OpenOwnDescription(fd, O_WRONLY | O_NONBLOCK)), stops_(stops) {}

DisplayOutput::~DisplayOutput() {
  if (own_ >= 0) close(own_);
}

bool DisplayOutput::Write(std::string_view bytes) {
  const RoomWait wait = hurried() ? RoomWait::kNone : RoomWait::kUntilStop;
  if (WriteAll(fd(), bytes, stops_, wait)) return true;
  if (!hurriedAt_) hurriedAt_ = std::chrono::steady_clock::now();
  return false;
}

bool DisplayOutput::WriteToGiveBack(std::string_view bytes) {
  const auto deadline = hurriedAt_ ? *hurriedAt_ + kRestoreWait : std::chrono::steady_clock::now();
  return WriteBefore(fd(), bytes, deadline);
}

}  // namespace dirweave
