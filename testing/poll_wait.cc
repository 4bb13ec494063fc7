#include "testing/poll_wait.h"

#include <sys/syscall.h>

#include <chrono>
#include <optional>
#include <thread>

#include "testing/blocked_call.h"

namespace dirweave::test {

PollWait PollWaitOf(pid_t process, pid_t thread) {
  const std::optional<WaitingCall> call = WaitingCallOf(process, thread);
  if (!call) return PollWait::kOther;
  // ppoll's third argument points to its time limit; poll's is the limit in milliseconds,
  // negative for none.
  const unsigned long long limit = call->arguments[2];
  if (call->number == SYS_ppoll) return limit != 0 ? PollWait::kTimed : PollWait::kUnlimited;
#ifdef SYS_poll
  if (call->number == SYS_poll) {
    return static_cast<int>(limit) >= 0 ? PollWait::kTimed : PollWait::kUnlimited;
  }
#endif
  return PollWait::kOther;
}

bool AwaitPollWait(pid_t process, pid_t thread, PollWait wanted,
                   const std::function<bool()>& over) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    if (PollWaitOf(process, thread) == wanted) return true;
    if (over && over()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace dirweave::test
