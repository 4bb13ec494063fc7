#include "posix/emergency_restore.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace dirweave {

namespace {

// Plain data, so that the repair needs nothing that may be half torn down at exit.
volatile std::sig_atomic_t modesArmed = 0;
int modesFd = -1;
termios originalModes{};
termios runModes{};

/// Bytes prepared in advance for a signal handler.
struct HandlerBytes {
  std::array<char, 64> bytes{};
  std::size_t length = 0;

  void Set(std::string_view text) {
    length = std::min(text.size(), bytes.size() - 1);
    if (length > 0) std::memcpy(bytes.data(), text.data(), length);
  }
};

volatile std::sig_atomic_t displayArmed = 0;
int displayFd = -1;
HandlerBytes resetBytes;
HandlerBytes retakeBytes;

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

/// Writes `text` to `fd` only as far as the terminal takes it at once: a terminal that has
/// stopped reading never keeps a handler waiting.
void WriteIfRoom(int fd, const HandlerBytes& text) {
  if (text.length == 0) return;
  pollfd room{fd, POLLOUT, 0};
  if (poll(&room, 1, 0) != 1 || (room.revents & POLLOUT) == 0) return;
  // Nothing can be done about a write that fails here.
  [[maybe_unused]] const ssize_t written = write(fd, text.bytes.data(), text.length);
}

/// Sets `modes` at once, without waiting for output to drain, and discards pending input.
void SetModesNow(const termios& modes) {
  tcsetattr(modesFd, TCSANOW, &modes);
  tcflush(modesFd, TCIFLUSH);
}

/// False while another process group holds the terminal on `fd` (the program is in the
/// background); true also where the terminal says nothing of its groups.
bool HoldsTerminal(int fd) {
  const pid_t foreground = tcgetpgrp(fd);
  return foreground == -1 || foreground == getpgrp();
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

void ArmModeRestore(int fd, const termios& original, const termios& run) {
  modesArmed = 0;
  modesFd = fd;
  originalModes = original;
  runModes = run;
  modesArmed = 1;
}

void DisarmModeRestore() { modesArmed = 0; }

void ArmDisplayReset(int fd, std::string_view reset, std::string_view retake) {
  displayArmed = 0;
  displayFd = fd;
  resetBytes.Set(reset);
  retakeBytes.Set(retake);
  displayArmed = 1;
}

void DisarmDisplayReset() { displayArmed = 0; }

void RestoreTerminalNow() {
  const int savedErrno = errno;
  if (displayArmed != 0) {
    displayArmed = 0;
    WriteIfRoom(displayFd, resetBytes);
  }
  if (modesArmed != 0) {
    modesArmed = 0;
    SetModesNow(originalModes);
  }
  errno = savedErrno;
}

void LendTerminal() {
  const int savedErrno = errno;
  if (displayArmed != 0 && HoldsTerminal(displayFd)) WriteIfRoom(displayFd, resetBytes);
  if (modesArmed != 0 && HoldsTerminal(modesFd)) SetModesNow(originalModes);
  errno = savedErrno;
}

void RetakeTerminal() {
  const int savedErrno = errno;
  if (modesArmed != 0 && HoldsTerminal(modesFd)) tcsetattr(modesFd, TCSANOW, &runModes);
  if (displayArmed != 0 && HoldsTerminal(displayFd)) WriteIfRoom(displayFd, retakeBytes);
  errno = savedErrno;
}

}  // namespace dirweave
