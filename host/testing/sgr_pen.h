#pragma once

#include <string_view>
#include <vector>

namespace dirweave::test {

/// What SGR sequences ("\x1b[...m") set for the characters written after them: the colours as
/// ANSI colour numbers (0-7 normal, 8-15 bright, up to 255 from the 256-colour set), -1 for
/// the terminal's own colour, and blinking.
struct SgrPen {
  int foreground = -1;
  int background = -1;
  bool blink = false;

  bool operator==(const SgrPen&) const = default;
};

/// Applies the parameters of one SGR sequence, the text between "\x1b[" and "m" such as
/// "0;33;44" or "38;5;11", to `pen`. No parameters, or an empty one, mean 0: back to the
/// terminal's own colours without blinking. Known: 0, 5, 25, 30-37, 39, 40-47, 49, 90-97,
/// 100-107, and 38;5;N and 48;5;N. Returns the parameters it does not know, in order, and
/// leaves the pen as they found it.
std::vector<int> ApplySgr(std::string_view parameters, SgrPen& pen);

}  // namespace dirweave::test
