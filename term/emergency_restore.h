#pragma once

#include <termios.h>

#include <span>
#include <string_view>

namespace dirweave {

// The last resort that leaves the terminal usable when the program ends without giving it back
// in order: at exit, and from the handler of every signal whose default action ends the process
// and that the program does not handle otherwise (SIGQUIT, SIGSEGV, SIGUSR1, SIGALRM and the
// like). That handler does only async-signal-safe calls: one write of the display bytes
// prepared in advance, tcsetattr with the saved modes (discarding pending input), and then the
// signal again with its default action, so the caller sees how the program ended. The normal
// ways out give the terminal back themselves and disarm it first.

/// Installs the exit hook and the fatal-signal handlers, once per process. A signal that is
/// ignored when the program starts stays ignored.
void InstallEmergencyRestore();

/// The signals whose handler gives the terminal back and ends the process by them.
std::span<const int> FatalSignals();

/// The terminal modes to put back on `fd` in an emergency.
void ArmModeRestore(int fd, const termios& original);
void DisarmModeRestore();

/// The bytes (at most 63) that make the display usable again in an emergency, written to `fd`.
void ArmDisplayReset(int fd, std::string_view bytes);
void DisarmDisplayReset();

/// Does the armed repairs now and disarms them; pending input on the terminal is discarded.
/// Async-signal-safe.
void RestoreTerminalNow();

}  // namespace dirweave
