#pragma once

#include <sys/types.h>

#include <functional>

namespace dirweave::test {

/// How a thread waits, as the system tells (Linux: /proc/<pid>/task/<tid>/syscall).
enum class PollWait {
  kOther,      ///< it runs, or waits in another call, or the system does not say
  kUnlimited,  ///< in poll or ppoll without a time limit
  kTimed,      ///< in poll or ppoll with a time limit
};

/// How thread `thread` of process `process` waits now.
PollWait PollWaitOf(pid_t process, pid_t thread);

/// Looks until thread `thread` of `process` waits as `wanted` says (true) or `over` holds
/// (false); fails (false) after 20 seconds. An order of events for a test: "the program now
/// waits for room", not a time.
bool AwaitPollWait(pid_t process, pid_t thread, PollWait wanted,
                   const std::function<bool()>& over = {});

}  // namespace dirweave::test
