#include "testing/poll_wait.h"

#include <sys/syscall.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace dirweave::test {

PollWait PollWaitOf(pid_t process, pid_t thread) {
  std::ifstream file("/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) +
                     "/syscall");
  long number = -1;
  std::string descriptors;
  std::string count;
  std::string third;
  if (!(file >> number >> descriptors >> count >> third)) return PollWait::kOther;
  const unsigned long long limit = std::stoull(third, nullptr, 16);
  if (number == SYS_ppoll) return limit != 0 ? PollWait::kTimed : PollWait::kUnlimited;
#ifdef SYS_poll
  // The limit in milliseconds, negative for none.
  if (number == SYS_poll) {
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
