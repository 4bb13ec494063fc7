#include "term/plain_text_display.h"

#include <utility>

#include "term/display_output.h"
#include "term/screen_text.h"

namespace dirweave {

PlainTextDisplay::PlainTextDisplay(int fd, Charset charset, const DescriptorStops& stops,
                                   std::function<bool(int fd)> holdsPage)
    : fd_(fd), charset_(charset), stops_(stops), holdsPage_(std::move(holdsPage)) {}

void PlainTextDisplay::Show(const TextScreen&, CursorShape) {}

void PlainTextDisplay::Bell() {}

void PlainTextDisplay::GiveBack(const TextScreen& screen) {
  if (givenBack_) return;
  givenBack_ = true;
  if (holdsPage_ && holdsPage_(fd_)) return;
  DisplayOutput(fd_, stops_).Write(ScreenAsText(screen, charset_, LineEnd::kLf));
}

}  // namespace dirweave
