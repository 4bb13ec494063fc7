#pragma once

#include <termios.h>

#include <string_view>

namespace dirweave {

// The last resort that leaves the terminal usable when the program ends without giving it back
// in order: at exit, and on a signal that ends it abnormally (SIGABRT, SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGQUIT). The normal ways out give the terminal back themselves and disarm it first.

/// Installs the exit hook and the fatal-signal handlers, once per process. A fatal signal is
/// passed on to the handling it had before, after the repair.
void InstallEmergencyRestore();

/// The terminal modes to put back on `fd` in an emergency.
void ArmModeRestore(int fd, const termios& original);
void DisarmModeRestore();

/// The bytes (at most 63) that make the display usable again in an emergency, written to `fd`.
void ArmDisplayReset(int fd, std::string_view bytes);
void DisarmDisplayReset();

/// Does the armed repairs now and disarms them. Async-signal-safe.
void RestoreTerminalNow();

}  // namespace dirweave
