#include "term/signals.h"

#include <array>
#include <csignal>

namespace dirweave {

namespace {

volatile std::sig_atomic_t stopFlag = 0;
volatile std::sig_atomic_t interruptFlag = 0;
volatile std::sig_atomic_t refreshFlag = 0;

constexpr std::array<int, 5> kHandled = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT};

extern "C" void OnSignal(int number) {
  switch (number) {
    case SIGINT:
      interruptFlag = 1;
      break;
    case SIGTERM:
    case SIGHUP:
      stopFlag = 1;
      break;
    default:
      refreshFlag = 1;
      break;
  }
}

}  // namespace

Signals::Signals() {
  static_assert(kHandled.size() == kHandledCount);
  stopFlag = 0;
  interruptFlag = 0;
  refreshFlag = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a wait must wake up
  for (std::size_t i = 0; i < kHandled.size(); ++i) sigaction(kHandled[i], &action, &saved_[i]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &savedPipe_);
}

Signals::~Signals() {
  for (std::size_t i = 0; i < kHandled.size(); ++i) sigaction(kHandled[i], &saved_[i], nullptr);
  sigaction(SIGPIPE, &savedPipe_, nullptr);
}

bool Signals::StopRequested() const { return stopFlag != 0; }

bool Signals::InterruptPending() const { return interruptFlag != 0; }

bool Signals::TakeInterrupt() {
  const bool pending = interruptFlag != 0;
  interruptFlag = 0;
  return pending;
}

bool Signals::TakeRefresh() {
  const bool pending = refreshFlag != 0;
  refreshFlag = 0;
  return pending;
}

bool Signals::AnyPending() const { return stopFlag != 0 || interruptFlag != 0 || refreshFlag != 0; }

sigset_t Signals::Handled() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : kHandled) sigaddset(&set, number);
  return set;
}

}  // namespace dirweave
