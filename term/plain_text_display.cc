#include "term/plain_text_display.h"

#include <utility>

#include "term/screen_text.h"
#include "term/write_all.h"

namespace dirweave {

PlainTextDisplay::PlainTextDisplay(int fd, Charset charset, std::function<bool(int fd)> holdsPage)
    : fd_(fd), charset_(charset), holdsPage_(std::move(holdsPage)) {}

void PlainTextDisplay::Show(const TextScreen&, CursorShape) {}

void PlainTextDisplay::Bell() {}

void PlainTextDisplay::GiveBack(const TextScreen& screen) {
  if (givenBack_) return;
  givenBack_ = true;
  if (holdsPage_ && holdsPage_(fd_)) return;
  WriteAll(fd_, ScreenAsText(screen, charset_));
}

}  // namespace dirweave
