#pragma once

// The display on Windows when standard output is no console.

#include <functional>

#include "screen/display.h"
#include "win/windows_api.h"

namespace dirweave {

/// The display when standard output is a file or a pipe: nothing is sent while the program
/// runs, not even the bell, and GiveBack writes the final screen as 25 plain text lines in
/// UTF-8 with CR LF line ends (ScreenAsText), so a run from a script leaves a readable record;
/// not when `holdsPage`
/// answers true for the output at that moment (the page was written to the same file).
class PlainScreenOutput : public Display {
 public:
  explicit PlainScreenOutput(HANDLE output, std::function<bool(HANDLE)> holdsPage = {});

  void Show(const TextScreen& screen, CursorShape shape) override;
  void Bell() override;
  /// Only the first call writes. A failed write is left alone: the run is over.
  void GiveBack(const TextScreen& screen) override;

 private:
  HANDLE output_;
  std::function<bool(HANDLE)> holdsPage_;
  bool givenBack_ = false;
};

}  // namespace dirweave
