#include "term/plain_text_display.h"

#include "term/screen_text.h"
#include "term/write_all.h"

namespace dirweave {

PlainTextDisplay::PlainTextDisplay(int fd, Charset charset) : fd_(fd), charset_(charset) {}

void PlainTextDisplay::Show(const TextScreen&, CursorShape) {}

void PlainTextDisplay::Bell() {}

void PlainTextDisplay::GiveBack(const TextScreen& screen) {
  if (givenBack_) return;
  givenBack_ = true;
  WriteAll(fd_, ScreenAsText(screen, charset_));
}

}  // namespace dirweave
