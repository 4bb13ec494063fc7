#include "posix/signals.h"

#include <pthread.h>
#include <unistd.h>

#include <array>
#include <csignal>

#include "posix/emergency_restore.h"
#include "posix/input_wait.h"

namespace dirweave {

namespace {

volatile std::sig_atomic_t stopFlag = 0;
volatile std::sig_atomic_t interruptFlag = 0;
volatile std::sig_atomic_t refreshFlag = 0;
volatile std::sig_atomic_t continuedFlag = 0;

constexpr std::array<int, 5> kHandled = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT};
constexpr std::array<int, 2> kIgnored = {SIGPIPE, SIGXFSZ};
constexpr std::array<int, 3> kJobStops = {SIGTSTP, SIGTTIN, SIGTTOU};

extern "C" void OnSignal(int number) {
  switch (number) {
    case SIGINT:
      interruptFlag = 1;
      break;
    case SIGTERM:
    case SIGHUP:
      if (stopFlag == 0) stopFlag = number;
      break;
    case SIGCONT:
      RetakeTerminal();
      continuedFlag = 1;
      refreshFlag = 1;
      break;
    default:
      refreshFlag = 1;
      break;
  }
}

/// Gives the terminal back, stops the process as the signal's default action would, and once
/// it continues (SIGCONT has taken the terminal again by then) catches the signal again. A run
/// that is ending (a stop request or the break key is pending) does not stop again: it would
/// stay stopped, as the shell that ended it does not continue it a second time.
extern "C" void OnJobStop(int number) {
  if (stopFlag != 0 || interruptFlag != 0) return;
  LendTerminal();
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction mine {};
  sigaction(number, &stop, &mine);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  continuedFlag = 0;
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(number);  // the process stops here, unless its group is orphaned
  sigaction(number, &mine, nullptr);
  // Never stopped (or SIGCONT is still blocked): the terminal is the run's again all the same.
  if (continuedFlag == 0) RetakeTerminal();
}

/// True for the signals that end a run or stop it: the caller that ignores one of them (nohup,
/// a script's background job) means the program to go on, so it stays ignored.
bool StaysIgnored(int number) { return number != SIGWINCH && number != SIGCONT; }

/// Installs `action` for each of `numbers` but those ignored at start that stay so; saves the
/// handling each had in `saved`.
template <std::size_t kCount>
void CatchUnlessIgnored(const std::array<int, kCount>& numbers, const struct sigaction& action,
                        std::array<struct sigaction, kCount>& saved) {
  for (std::size_t i = 0; i < kCount; ++i) {
    sigaction(numbers[i], nullptr, &saved[i]);
    if (saved[i].sa_handler != SIG_IGN || !StaysIgnored(numbers[i])) {
      sigaction(numbers[i], &action, nullptr);
    }
  }
}

/// Catches the job stop signals with OnJobStop, saving their handling in `saved`.
void CatchJobStops(std::array<struct sigaction, kJobStops.size()>& saved) {
  struct sigaction action {};
  action.sa_handler = OnJobStop;
  sigemptyset(&action.sa_mask);
  for (const int number : kJobStops) sigaddset(&action.sa_mask, number);
  // No SA_RESTART: a terminal call that made the program stop (setting the modes from the
  // background) returns once it continues, so that a stop request that came meanwhile is seen
  // before the call is made again.
  action.sa_flags = 0;
  CatchUnlessIgnored(kJobStops, action, saved);
}

}  // namespace

Signals::Signals() {
  static_assert(kHandled.size() == kHandledCount);
  static_assert(kIgnored.size() == kIgnoredCount);
  static_assert(kJobStops.size() == kJobStopCount);
  stopFlag = 0;
  interruptFlag = 0;
  refreshFlag = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a wait must wake up
  CatchUnlessIgnored(kHandled, action, saved_);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (std::size_t i = 0; i < kIgnored.size(); ++i)
    sigaction(kIgnored[i], &ignore, &savedIgnored_[i]);
  CatchJobStops(savedJobStops_);
}

Signals::~Signals() {
  for (std::size_t i = 0; i < kHandled.size(); ++i) sigaction(kHandled[i], &saved_[i], nullptr);
  for (std::size_t i = 0; i < kIgnored.size(); ++i)
    sigaction(kIgnored[i], &savedIgnored_[i], nullptr);
  for (std::size_t i = 0; i < kJobStops.size(); ++i)
    sigaction(kJobStops[i], &savedJobStops_[i], nullptr);
}

bool Signals::StopRequested() const { return stopFlag != 0; }

int Signals::StopSignal() const { return stopFlag; }

StopCause Signals::Pending() const {
  if (stopFlag != 0) return StopCause::kStopRequest;
  return interruptFlag != 0 ? StopCause::kBreakKey : StopCause::kNone;
}

bool Signals::InterruptPending() const { return interruptFlag != 0; }

bool Signals::TakeInterrupt() {
  const bool pending = interruptFlag != 0;
  interruptFlag = 0;
  return pending;
}

void Signals::NoteBreakKey() { interruptFlag = 1; }

bool Signals::TakeRefresh() {
  const bool pending = refreshFlag != 0;
  refreshFlag = 0;
  return pending;
}

bool Signals::AnyPending() const { return stopFlag != 0 || interruptFlag != 0 || refreshFlag != 0; }

bool Signals::StopOrInterruptPending() const { return Pending() != StopCause::kNone; }

DescriptorStops::WaitEnd Signals::WaitUntilReady(
    int descriptor, Readiness readiness, std::optional<std::chrono::milliseconds> limit) const {
  switch (WaitForFile(descriptor, readiness, limit, *this)) {
    case WaitOutcome::kReady:
      return WaitEnd::kReady;
    case WaitOutcome::kTimedOut:
      return WaitEnd::kNotReady;
    case WaitOutcome::kSignalled:
      break;
  }
  // Another signal may have ended the wait: only a stop or an interrupt ends the file's wait.
  return StopOrInterruptPending() ? WaitEnd::kStopPending : WaitEnd::kNotReady;
}

sigset_t Signals::Handled() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : kHandled) sigaddset(&set, number);
  return set;
}

void EndBySignal(int number) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(number, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(number);
  _exit(128 + number);  // a signal whose default action does not end the process
}

}  // namespace dirweave
