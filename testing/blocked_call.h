// Telling from what /proc shows that a process or a thread waits in a given system call.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace dirweave::test {

/// Looks every millisecond until `seen` holds (true), or until `over` holds or `limit` passes
/// (false): how a test waits for what another process or thread is seen doing.
bool LookUntil(const std::function<bool()>& seen, const std::function<bool()>& over,
               std::chrono::milliseconds limit);

/// A system call that a thread waits in: its number (a SYS_ constant of <sys/syscall.h>) and
/// its first three arguments.
struct WaitingCall {
  long number = -1;
  std::array<unsigned long long, 3> arguments{};
};

/// The call that the thread `thread` of the process `process` waits in, as its
/// /proc/<process>/task/<thread>/syscall tells; nothing while it runs, has ended or /proc
/// cannot say.
std::optional<WaitingCall> WaitingCallOf(pid_t process, pid_t thread);

/// The system call that the thread `thread` of the process `process` waits in, as its
/// /proc/<process>/task/<thread>/syscall tells: its number (a SYS_ constant of <sys/syscall.h>),
/// or -1 while it runs, has ended or /proc cannot say.
long BlockingCall(pid_t process, pid_t thread);

/// Waits until the thread `thread` of the process `process` is seen waiting in the system call
/// `number`, looking again every millisecond: the event a test orders on, where a sleep would
/// only make it likely. False at once when the thread has ended, and when `limit` passes first.
bool WaitUntilBlockedIn(pid_t process, pid_t thread, long number,
                        std::chrono::milliseconds limit = std::chrono::seconds(20));

/// WaitUntilBlockedIn for the main thread of `process`.
inline bool WaitUntilBlockedIn(pid_t process, long number,
                               std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  return WaitUntilBlockedIn(process, process, number, limit);
}

}  // namespace dirweave::test
