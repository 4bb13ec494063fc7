// Reading the system call a thread waits in from /proc.
#include "testing/blocked_call.h"

#include <fstream>
#include <thread>

namespace dirweave::test {

namespace {

/// The /proc folder of the thread `thread` of `process`.
std::string ThreadFolder(pid_t process, pid_t thread) {
  return "/proc/" + std::to_string(process) + "/task/" + std::to_string(thread);
}

/// True when the thread has ended: it is gone, or a zombie.
bool Ended(pid_t process, pid_t thread) {
  std::ifstream file(ThreadFolder(process, thread) + "/stat");
  std::string stat;
  if (!std::getline(file, stat)) return true;
  // The state follows the name, which is in parentheses and may hold any character.
  const std::size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z' ||
         stat[close + 2] == 'X';
}

}  // namespace

bool LookUntil(const std::function<bool()>& seen, const std::function<bool()>& over,
               std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!seen()) {
    if (over() || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::optional<WaitingCall> WaitingCallOf(pid_t process, pid_t thread) {
  std::ifstream file(ThreadFolder(process, thread) + "/syscall");
  // "running" while it runs; otherwise the number of the call and its arguments in hex.
  WaitingCall call;
  if (!(file >> call.number)) return std::nullopt;
  for (unsigned long long& argument : call.arguments) {
    if (!(file >> std::hex >> argument)) return std::nullopt;
  }
  return call;
}

long BlockingCall(pid_t process, pid_t thread) {
  const std::optional<WaitingCall> call = WaitingCallOf(process, thread);
  return call ? call->number : -1;
}

bool WaitUntilBlockedIn(pid_t process, pid_t thread, long number, std::chrono::milliseconds limit) {
  return LookUntil([&] { return BlockingCall(process, thread) == number; },
                   [&] { return Ended(process, thread); }, limit);
}

}  // namespace dirweave::test
