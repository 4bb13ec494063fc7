// The final screen as plain text on a redirected standard output.

#include "win/windows_plain_text_display.h"

#include <string_view>
#include <utility>

namespace dirweave {

namespace {

/// Writes `text` to `output` until all of it is written or a write fails.
void WriteAll(HANDLE output, std::string_view text) {
  std::size_t written = 0;
  while (written < text.size()) {
    DWORD count = 0;
    const auto rest = static_cast<DWORD>(text.size() - written);
    if (WriteFile(output, text.data() + written, rest, &count, nullptr) == 0 || count == 0) return;
    written += count;
  }
}

}  // namespace

PlainTextDisplay WindowsPlainTextDisplay(HANDLE output, std::function<bool(HANDLE)> holdsPage) {
  auto write = [output](std::string_view text) { WriteAll(output, text); };
  if (!holdsPage) return PlainTextDisplay(Charset::kUtf8, write);
  return PlainTextDisplay(Charset::kUtf8, write,
                          [output, holdsPage = std::move(holdsPage)] { return holdsPage(output); });
}

}  // namespace dirweave
