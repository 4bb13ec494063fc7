// The final screen as plain text on a redirected standard output.

#include "win/plain_screen_output.h"

#include <string>
#include <utility>

#include "term/screen_text.h"
#include "win/run_gate.h"

namespace dirweave {

PlainScreenOutput::PlainScreenOutput(HANDLE output, std::function<bool(HANDLE)> holdsPage)
    : output_(output), holdsPage_(std::move(holdsPage)) {}

void PlainScreenOutput::Show(const TextScreen&, CursorShape) {}

void PlainScreenOutput::Bell() {}

void PlainScreenOutput::GiveBack(const TextScreen& screen) {
  if (givenBack_) return;
  givenBack_ = true;
  // The run's thread waits in a write of this output: it is left to that thread.
  if (run_gate::InUseByTheRun(output_)) return;
  if (holdsPage_ && holdsPage_(output_)) return;
  const BlockingRequest request(output_);
  const std::string text = ScreenAsText(screen, Charset::kUtf8);
  std::size_t written = 0;
  while (written < text.size()) {
    DWORD count = 0;
    const auto rest = static_cast<DWORD>(text.size() - written);
    if (WriteFile(output_, text.data() + written, rest, &count, nullptr) == 0 || count == 0) return;
    written += count;
  }
}

}  // namespace dirweave
