#pragma once

// The console's input modes of a run, worked out from the mode the console had at start.

#include <cstdint>

namespace dirweave {

/// The console's mode bits the rule uses (the values of the Win32 constants).
namespace console_mode {
constexpr std::uint32_t kProcessedInput = 0x0001;
constexpr std::uint32_t kWindowInput = 0x0008;
constexpr std::uint32_t kInsert = 0x0020;
constexpr std::uint32_t kQuickEdit = 0x0040;
constexpr std::uint32_t kExtendedFlags = 0x0080;
constexpr std::uint32_t kProcessedOutput = 0x0001;
}  // namespace console_mode

/// The input modes of one run.
struct ConsoleInputModes {
  std::uint32_t form;        ///< the form's: key records with Ctrl+C among them, no mouse selection
  std::uint32_t conversion;  ///< the conversion's: Ctrl+C the console's control event again
  std::uint32_t restore;     ///< given back at the end
  bool operator==(const ConsoleInputModes&) const = default;
};

/// The modes for a console whose input mode was `saved` at start. Quick Edit and Insert are
/// known only with ENABLE_EXTENDED_FLAGS: without it the console reports neither, and a mode
/// set with it sets both, so a saved mode without it is given back with it and with both as
/// a new console has them (on). The form turns only Quick Edit off and keeps Insert.
ConsoleInputModes InputModesFor(std::uint32_t saved);

/// The output mode under which the bell character sounds: `mode` with processed output.
std::uint32_t BellOutputMode(std::uint32_t mode);

}  // namespace dirweave
