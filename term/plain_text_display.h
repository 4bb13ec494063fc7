#pragma once

#include "screen/display.h"
#include "term/charset.h"

namespace dirweave {

/// The display when standard output is no terminal: nothing is sent while the program runs,
/// not even the bell, and GiveBack writes the final screen as 25 plain text lines in
/// `charset`, so a run from a script leaves a readable record.
class PlainTextDisplay : public Display {
 public:
  PlainTextDisplay(int fd, Charset charset);

  void Show(const TextScreen& screen, CursorShape shape) override;
  void Bell() override;
  /// Only the first call writes.
  void GiveBack(const TextScreen& screen) override;

 private:
  int fd_;
  Charset charset_;
  bool givenBack_ = false;
};

}  // namespace dirweave
