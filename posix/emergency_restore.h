#pragma once

#include <termios.h>

#include <span>
#include <string_view>

namespace dirweave {

// The last resort that leaves the terminal usable when the program ends without giving it back
// in order: at exit, and from the handler of every signal whose default action ends the process
// and that the program does not handle otherwise (SIGQUIT, SIGSEGV, SIGUSR1, SIGALRM, the
// real-time signals and the like). The same armed state lends the terminal to the shell while
// the program is stopped (SIGTSTP, SIGTTIN, SIGTTOU) and takes it again when it continues.
// Every repair does only async-signal-safe calls and none waits long: the modes are set without
// waiting for output to drain (pending input is discarded), the display bytes prepared in
// advance are written as far as the terminal takes them within kRestoreWait, and a fatal signal
// is then raised again with its default action, so the caller sees how the program ended. No
// repair touches a terminal that another process group holds (the program is in the
// background), and none changes the flags of a descriptor. The normal ways out give the
// terminal back themselves and disarm it first.

/// Installs the exit hook and the fatal-signal handlers, once per process. A signal that is
/// ignored when the program starts stays ignored.
void InstallEmergencyRestore();

/// The signals whose handler gives the terminal back and ends the process by them: every one
/// whose default action ends the process, the real-time ones included, but those the program
/// handles itself.
std::span<const int> FatalSignals();

/// The terminal modes to put back on `fd` in an emergency or while stopped (`original`), and
/// the modes the run uses, to take again on continuing (`run`).
void ArmModeRestore(int fd, const termios& original, const termios& run);
void DisarmModeRestore();

/// The bytes (at most 63 each) that make the display usable again in an emergency or while
/// stopped (`reset`), and those that set the run's keyboard modes again on continuing
/// (`retake`), written to `fd`.
void ArmDisplayReset(int fd, std::string_view reset, std::string_view retake = {});
void DisarmDisplayReset();

/// Does the armed repairs now, when the program's process group holds the terminal, and disarms
/// them; pending input on the terminal is discarded. Async-signal-safe.
void RestoreTerminalNow();

/// Gives the terminal the armed original modes and reset bytes while the program is stopped,
/// when the program's process group holds the terminal; stays armed. Async-signal-safe.
void LendTerminal();

/// Takes the terminal again with the run's modes and keyboard bytes when it is armed and the
/// program's process group holds it (after a return to the foreground). Async-signal-safe.
void RetakeTerminal();

}  // namespace dirweave
