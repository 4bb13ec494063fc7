// The rule of the console's input modes: what is set for the form and what is given back.

#include "host/console_mode_rule.h"

namespace dirweave {

using namespace console_mode;

ConsoleInputModes InputModesFor(std::uint32_t saved) {
  const std::uint32_t restore =
      (saved & kExtendedFlags) != 0 ? saved : saved | kExtendedFlags | kQuickEdit | kInsert;
  const std::uint32_t form = kWindowInput | kExtendedFlags | (restore & kInsert);
  return ConsoleInputModes{form, form | kProcessedInput, restore};
}

std::uint32_t BellOutputMode(std::uint32_t mode) { return mode | kProcessedOutput; }

}  // namespace dirweave
