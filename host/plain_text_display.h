#pragma once

#include <functional>
#include <string_view>

#include "host/charset.h"
#include "screen/display.h"

namespace dirweave {

/// The display when standard output is no terminal or console: nothing is sent while the
/// program runs, not even the bell, and GiveBack hands the final screen as 25 plain text lines
/// in `charset` to `write`, so a run from a script leaves a readable record; not when
/// `holdsPage` answers true at that moment (the page was written to the same file, which must
/// hold it alone).
class PlainTextDisplay : public Display {
 public:
  PlainTextDisplay(Charset charset, std::function<void(std::string_view text)> write,
                   std::function<bool()> holdsPage = {});

  void Show(const TextScreen& screen, CursorShape shape) override;
  void Bell() override;
  /// Only the first call writes.
  void GiveBack(const TextScreen& screen) override;

 private:
  Charset charset_;
  std::function<void(std::string_view text)> write_;
  std::function<bool()> holdsPage_;
  bool givenBack_ = false;
};

}  // namespace dirweave
