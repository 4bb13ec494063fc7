#include "posix/posix_plain_text_display.h"

#include <string_view>
#include <utility>

#include "posix/display_output.h"

namespace dirweave {

PlainTextDisplay PosixPlainTextDisplay(int fd, Charset charset, const DescriptorStops& stops,
                                       std::function<bool(int fd)> holdsPage) {
  auto write = [fd, &stops](std::string_view text) { DisplayOutput(fd, stops).Write(text); };
  if (!holdsPage) return PlainTextDisplay(charset, write);
  return PlainTextDisplay(charset, write,
                          [fd, holdsPage = std::move(holdsPage)] { return holdsPage(fd); });
}

}  // namespace dirweave
