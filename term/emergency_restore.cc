#include "term/emergency_restore.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace dirweave {

namespace {

// Everything here is plain data so that a signal handler may use it.
volatile std::sig_atomic_t modesArmed = 0;
int modesFd = -1;
termios originalModes{};

volatile std::sig_atomic_t displayArmed = 0;
int displayFd = -1;
std::array<char, 64> displayBytes{};
std::size_t displayLength = 0;

constexpr std::array<int, 6> kFatal = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGQUIT};
std::array<struct sigaction, kFatal.size()> previous{};

extern "C" void OnFatalSignal(int number) {
  RestoreTerminalNow();
  for (std::size_t i = 0; i < kFatal.size(); ++i) {
    if (kFatal[i] == number) sigaction(number, &previous[i], nullptr);
  }
  // Delivered once this handler returns, to the handling the signal had before.
  raise(number);
}

extern "C" void OnExit() { RestoreTerminalNow(); }

}  // namespace

void InstallEmergencyRestore() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(OnExit);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (std::size_t i = 0; i < kFatal.size(); ++i) sigaction(kFatal[i], &action, &previous[i]);
}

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
    tcsetattr(modesFd, TCSANOW, &originalModes);
  }
}

}  // namespace dirweave
