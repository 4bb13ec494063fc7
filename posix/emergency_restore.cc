#include "posix/emergency_restore.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "posix/foreground_group.h"
#include "posix/restore_wait.h"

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

constexpr int kFixedFatalSignals[] = {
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

/// The fixed ones and the real-time signals, whose default action ends the process too; their
/// range is known only at run time.
std::vector<int> AllFatalSignals() {
  std::vector<int> numbers(std::begin(kFixedFatalSignals), std::end(kFixedFatalSignals));
#ifdef SIGRTMIN
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) numbers.push_back(number);
#endif
  return numbers;
}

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
  for (const int number : FatalSignals()) {
    struct sigaction before {};
    if (sigaction(number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}

/// Milliseconds of the monotonic clock. Async-signal-safe.
long long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

/// Waits until `fd` has room or `deadline` (NowMs) passes; true when it has room.
bool RoomBefore(int fd, long long deadline) {
  for (;;) {
    pollfd room{fd, POLLOUT, 0};
    const long long left = std::max(deadline - NowMs(), 0LL);
    const int ready = poll(&room, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR && left > 0) continue;
    return ready == 1 && (room.revents & POLLOUT) != 0;
  }
}

/// Writes `text` to `fd` as far as the terminal takes it within kRestoreWait: a terminal that
/// has stopped reading keeps a handler waiting no longer. A descriptor that blocks is handed one
/// byte at a time, which a terminal that has room for any takes at once.
void WriteWhenRoom(int fd, const HandlerBytes& text) {
  if (text.length == 0) return;
  const long long deadline = NowMs() + kRestoreWait.count();
  const int flags = fcntl(fd, F_GETFL);
  const bool blocks = flags >= 0 && (flags & O_NONBLOCK) == 0;
  std::size_t done = 0;
  while (done < text.length && RoomBefore(fd, deadline)) {
    const std::size_t piece = blocks ? 1 : text.length - done;
    const ssize_t written = write(fd, text.bytes.data() + done, piece);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
    } else if (written == 0 || (errno != EINTR && errno != EAGAIN)) {
      return;  // nothing can be done about a write that fails here
    }
  }
}

/// Sets `modes` at once, without waiting for output to drain, and discards pending input.
void SetModesNow(const termios& modes) {
  tcsetattr(modesFd, TCSANOW, &modes);
  tcflush(modesFd, TCIFLUSH);
}

}  // namespace

void InstallEmergencyRestore() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(OnExit);
  InstallFatalSignalHandlers();
}

std::span<const int> FatalSignals() {
  static const std::vector<int> numbers = AllFatalSignals();
  return numbers;
}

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

// The modes come first: they take effect at once, while the display bytes may wait for room.
// In the background the terminal is the shell's: the modes were lent when the program stopped,
// and a terminal call there would stop it again.
void RestoreTerminalNow() {
  const int savedErrno = errno;
  if (modesArmed != 0) {
    modesArmed = 0;
    if (InForeground(modesFd)) SetModesNow(originalModes);
  }
  if (displayArmed != 0) {
    displayArmed = 0;
    if (InForeground(displayFd)) WriteWhenRoom(displayFd, resetBytes);
  }
  errno = savedErrno;
}

void LendTerminal() {
  const int savedErrno = errno;
  if (modesArmed != 0 && InForeground(modesFd)) SetModesNow(originalModes);
  if (displayArmed != 0 && InForeground(displayFd)) WriteWhenRoom(displayFd, resetBytes);
  errno = savedErrno;
}

void RetakeTerminal() {
  const int savedErrno = errno;
  if (modesArmed != 0 && InForeground(modesFd)) tcsetattr(modesFd, TCSANOW, &runModes);
  if (displayArmed != 0 && InForeground(displayFd)) WriteWhenRoom(displayFd, retakeBytes);
  errno = savedErrno;
}

}  // namespace dirweave
