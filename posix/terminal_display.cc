#include "posix/terminal_display.h"

#include <string>

#include "host/escape_codes.h"
#include "posix/emergency_restore.h"
#include "posix/foreground_group.h"
#include "posix/terminal_size_of.h"

namespace dirweave {

std::string ResetBytes(const TerminalTraits& traits) {
  std::string bytes(kResetAttributes);
  bytes += kShowCursor;
  bytes += DefaultCursorShapeCode(traits.cursorShapeCodes);
  bytes += KeyModeResetBytes();
  return bytes;
}

TerminalDisplay::TerminalDisplay(int fd, const TerminalTraits& traits,
                                 std::function<bool()> takeRefresh, const DescriptorStops& stops)
    : output_(fd, stops),
      traits_(traits),
      takeRefresh_(std::move(takeRefresh)),
      renderer_(traits, TerminalSizeOf(fd)) {}

TerminalDisplay::~TerminalDisplay() {
  if (givenBack_ || !shown_) return;
  DisarmDisplayReset();
  SendGivingBack(ResetBytes(traits_));
}

void TerminalDisplay::Show(const TextScreen& screen, CursorShape shape) {
  if (givenBack_) return;
  if (!shown_) ArmDisplayReset(output_.fd(), ResetBytes(traits_), kRunKeyModes);
  ResizeIfAsked();
  Send(renderer_.Frame(screen, shape));
  shown_ = screen;
  shownShape_ = shape;
}

void TerminalDisplay::Bell() {
  if (!givenBack_ && InForeground(output_.fd())) output_.Write(kBell);
}

void TerminalDisplay::GiveBack(const TextScreen& screen) {
  if (givenBack_) return;
  ResizeIfAsked();
  SendGivingBack(renderer_.FinalFrame(screen));
  givenBack_ = true;
  DisarmDisplayReset();
}

void TerminalDisplay::HideCursor() {
  if (givenBack_) return;
  Send(renderer_.HiddenCursor());
  shownShape_ = CursorShape::kHidden;  // a repaint before the next Show keeps it hidden
}

void TerminalDisplay::Repaint() {
  if (givenBack_ || !shown_) return;
  renderer_.Resize(TerminalSizeOf(output_.fd()));
  Send(renderer_.Frame(*shown_, shownShape_));
}

void TerminalDisplay::ResizeIfAsked() {
  if (takeRefresh_ && takeRefresh_()) renderer_.Resize(TerminalSizeOf(output_.fd()));
}

bool TerminalDisplay::Send(const std::string& bytes) {
  if (bytes.empty()) return true;
  // In the background the terminal is the shell's; the picture is drawn whole on the return
  // to the foreground.
  const bool sent = InForeground(output_.fd()) && output_.Write(bytes);
  // What the terminal shows is no longer known once bytes may have been dropped.
  if (!sent || output_.hurried()) renderer_.Resize(TerminalSizeOf(output_.fd()));
  return sent;
}

void TerminalDisplay::SendGivingBack(const std::string& bytes) {
  if (!Send(bytes) && InForeground(output_.fd())) output_.WriteToGiveBack(ResetBytes(traits_));
}

}  // namespace dirweave
