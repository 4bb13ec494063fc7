#pragma once

#include <termios.h>

#include <string_view>

namespace dirweave {

// The last resort that leaves the terminal usable when the program exits without giving it back
// in order. The normal ways out give the terminal back themselves and disarm it first. Signal
// handlers of this program only set flags, so a crash by a signal is not repaired here.

/// Installs the exit hook, once per process.
void InstallEmergencyRestore();

/// The terminal modes to put back on `fd` in an emergency.
void ArmModeRestore(int fd, const termios& original);
void DisarmModeRestore();

/// The bytes (at most 63) that make the display usable again in an emergency, written to `fd`.
void ArmDisplayReset(int fd, std::string_view bytes);
void DisarmDisplayReset();

/// Does the armed repairs now and disarms them.
void RestoreTerminalNow();

}  // namespace dirweave
