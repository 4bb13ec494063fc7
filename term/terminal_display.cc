#include "term/terminal_display.h"

#include <string>

#include "term/emergency_restore.h"
#include "term/escape_codes.h"
#include "term/write_all.h"

namespace dirweave {

std::string ResetBytes(const TerminalTraits& traits) {
  std::string bytes(kResetAttributes);
  bytes += kShowCursor;
  bytes += DefaultCursorShapeCode(traits.cursorShapeCodes);
  bytes += KeyModeResetBytes();
  return bytes;
}

TerminalDisplay::TerminalDisplay(int fd, const TerminalTraits& traits,
                                 std::function<bool()> takeRefresh)
    : fd_(fd),
      traits_(traits),
      takeRefresh_(std::move(takeRefresh)),
      renderer_(traits, TerminalSizeOf(fd)) {}

TerminalDisplay::~TerminalDisplay() {
  if (givenBack_ || !shown_) return;
  DisarmDisplayReset();
  WriteAll(fd_, ResetBytes(traits_));
}

void TerminalDisplay::Show(const TextScreen& screen, CursorShape shape) {
  if (givenBack_) return;
  if (!shown_) ArmDisplayReset(fd_, ResetBytes(traits_));
  ResizeIfAsked();
  Send(renderer_.Frame(screen, shape));
  shown_ = screen;
  shownShape_ = shape;
}

void TerminalDisplay::Bell() {
  if (!givenBack_) WriteAll(fd_, kBell);
}

void TerminalDisplay::GiveBack(const TextScreen& screen) {
  if (givenBack_) return;
  ResizeIfAsked();
  Send(renderer_.FinalFrame(screen));
  givenBack_ = true;
  DisarmDisplayReset();
}

void TerminalDisplay::HideCursor() {
  if (!givenBack_) Send(renderer_.HiddenCursor());
}

void TerminalDisplay::Repaint() {
  if (givenBack_ || !shown_) return;
  renderer_.Resize(TerminalSizeOf(fd_));
  Send(renderer_.Frame(*shown_, shownShape_));
}

void TerminalDisplay::ResizeIfAsked() {
  if (takeRefresh_ && takeRefresh_()) renderer_.Resize(TerminalSizeOf(fd_));
}

void TerminalDisplay::Send(const std::string& bytes) {
  if (!bytes.empty()) WriteAll(fd_, bytes);
}

}  // namespace dirweave
