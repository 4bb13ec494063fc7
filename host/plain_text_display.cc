#include "host/plain_text_display.h"

#include <utility>

#include "host/screen_text.h"

namespace dirweave {

PlainTextDisplay::PlainTextDisplay(Charset charset,
                                   std::function<void(std::string_view text)> write,
                                   std::function<bool()> holdsPage)
    : charset_(charset), write_(std::move(write)), holdsPage_(std::move(holdsPage)) {}

void PlainTextDisplay::Show(const TextScreen&, CursorShape) {}

void PlainTextDisplay::Bell() {}

void PlainTextDisplay::GiveBack(const TextScreen& screen) {
  if (givenBack_) return;
  givenBack_ = true;
  if (holdsPage_ && holdsPage_()) return;
  write_(ScreenAsText(screen, charset_));
}

}  // namespace dirweave
