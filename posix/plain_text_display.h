#pragma once

#include <functional>

#include "host/charset.h"
#include "posix/descriptor_stops.h"
#include "screen/display.h"

namespace dirweave {

/// The display when standard output is no terminal: nothing is sent while the program runs,
/// not even the bell, and GiveBack writes the final screen as 25 plain text lines in
/// `charset`, so a run from a script leaves a readable record; not when `holdsPage` answers
/// true at that moment (the page was written to the same file, which must hold it alone). An
/// output that has no room (a full pipe) keeps that write waiting only until `stops` has a
/// stop pending; the rest is then dropped.
class PlainTextDisplay : public Display {
 public:
  PlainTextDisplay(int fd, Charset charset, const DescriptorStops& stops,
                   std::function<bool(int fd)> holdsPage = {});

  void Show(const TextScreen& screen, CursorShape shape) override;
  void Bell() override;
  /// Only the first call writes.
  void GiveBack(const TextScreen& screen) override;

 private:
  int fd_;
  Charset charset_;
  const DescriptorStops& stops_;
  std::function<bool(int fd)> holdsPage_;
  bool givenBack_ = false;
};

}  // namespace dirweave
