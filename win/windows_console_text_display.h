#pragma once

// The display on Windows when the answers are redirected and standard output is a console.

#include <string_view>

#include "screen/display.h"
#include "win/windows_api.h"

namespace dirweave {

/// The display when the answers come from a file or a pipe and standard output is a console:
/// nothing is shown while the program runs, not even the bell, and GiveBack writes the final
/// screen at the console's cursor as 25 lines of Unicode characters (WriteConsoleW), so the
/// frames are right whatever the console's code page. Each line starts at the left edge: a
/// cursor left inside a row gets a line end first, and a line that filled its row, after which
/// the console has moved on to the next row by itself, gets none.
class WindowsConsoleTextDisplay : public Display {
 public:
  explicit WindowsConsoleTextDisplay(HANDLE console);

  void Show(const TextScreen& screen, CursorShape shape) override;
  void Bell() override;
  /// Only the first call writes. A failed write ends the writing: the run is over.
  void GiveBack(const TextScreen& screen) override;

 private:
  /// Writes all of `text`; false when the console took no more.
  bool Write(std::u16string_view text) const;
  /// True when the console's cursor stands in the first column of its row.
  bool AtRowStart() const;

  HANDLE console_;
  bool givenBack_ = false;
};

}  // namespace dirweave
