#include "testing/poll_wait.h"

#include <sys/syscall.h>

#include <chrono>
#include <optional>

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
  return LookUntil([&] { return PollWaitOf(process, thread) == wanted; },
                   [&] { return over && over(); }, std::chrono::seconds(20));
}

}  // namespace dirweave::test
