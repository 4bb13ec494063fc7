// Reading the system call a thread waits in from /proc.
#include "testing/blocked_call.h"

#include <fstream>
#include <thread>

namespace dirweave::test {

long BlockingCall(pid_t process, pid_t thread) {
  std::ifstream file("/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) +
                     "/syscall");
  // "running" while it runs; otherwise the number of the call and its arguments.
  long number = -1;
  if (!(file >> number)) return -1;
  return number;
}

bool WaitUntilBlockedIn(pid_t process, pid_t thread, long number, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (BlockingCall(process, thread) != number) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace dirweave::test
