#include "term/emergency_restore.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace dirweave {

namespace {

// Plain data, so that the repair needs nothing that may be half torn down at exit.
volatile std::sig_atomic_t modesArmed = 0;
int modesFd = -1;
termios originalModes{};

volatile std::sig_atomic_t displayArmed = 0;
int displayFd = -1;
std::array<char, 64> displayBytes{};
std::size_t displayLength = 0;

constexpr int kFatalSignals[] = {
    SIGQUIT,   SIGILL,  SIGABRT, SIGFPE,  SIGSEGV,   SIGBUS,  SIGTRAP,
    SIGSYS,    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
};

extern "C" void OnExit() { RestoreTerminalNow(); }

/// Installed with SA_RESETHAND and SA_NODEFER: on entry the default action is back and the
/// signal is not blocked, so raising it again ends the process at once.
extern "C" void OnFatalSignal(int number) {
  RestoreTerminalNow();
  raise(number);
}

void InstallFatalSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
  for (const int number : kFatalSignals) {
    struct sigaction before {};
    if (sigaction(number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}

}  // namespace

void InstallEmergencyRestore() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(OnExit);
  InstallFatalSignalHandlers();
}

std::span<const int> FatalSignals() { return kFatalSignals; }

void ArmModeRestore(int fd, const termios& original) {
  modesArmed = 0;
  modesFd = fd;
  originalModes = original;
  modesArmed = 1;
}

void DisarmModeRestore() { modesArmed = 0; }

void ArmDisplayReset(int fd, std::string_view bytes) {
  displayArmed = 0;
  displayFd = fd;
  displayLength = std::min(bytes.size(), displayBytes.size() - 1);
  std::memcpy(displayBytes.data(), bytes.data(), displayLength);
  displayArmed = 1;
}

void DisarmDisplayReset() { displayArmed = 0; }

void RestoreTerminalNow() {
  if (displayArmed != 0) {
    displayArmed = 0;
    // Nothing can be done about a write that fails here.
    [[maybe_unused]] const ssize_t written = write(displayFd, displayBytes.data(), displayLength);
  }
  if (modesArmed != 0) {
    modesArmed = 0;
    tcsetattr(modesFd, TCSAFLUSH, &originalModes);
  }
}

}  // namespace dirweave
