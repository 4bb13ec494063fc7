#include "tests/browser/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace dirweave::browser {

namespace {

/// Opens `path` onto descriptor `target` in the child; ends the child on failure.
void Redirect(const std::string& path, int flags, int target) {
  const int descriptor = open(path.c_str(), flags, 0644);
  if (descriptor < 0 || dup2(descriptor, target) < 0) _exit(126);
  close(descriptor);
}

/// The child's side of the fork: never returns.
[[noreturn]] void StartChild(const ChildLaunch& launch) {
  setpgid(0, 0);
  if (chdir(launch.directory.c_str()) != 0) _exit(126);
  Redirect(launch.inputPath, O_RDONLY, STDIN_FILENO);
  Redirect(launch.outputPath, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
  Redirect(launch.errorPath, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
  for (const std::string& entry : launch.environment) putenv(const_cast<char*>(entry.c_str()));
  std::vector<char*> argv;
  for (const std::string& argument : launch.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

/// True once the child has ended; it is left unreaped, so its process group id stays taken.
bool HasEnded(pid_t child) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    throw std::runtime_error("waitid failed");
  }
  return info.si_pid == child;
}

/// Kills what is left in the child's group, then reaps the child.
ChildResult EndGroup(pid_t child, bool timedOut) {
  kill(-child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ChildResult result;
  result.timedOut = timedOut;
  if (!timedOut && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  return result;
}

}  // namespace

ChildResult RunChild(const ChildLaunch& launch) {
  if (launch.arguments.empty()) throw std::invalid_argument("no program to run");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) StartChild(launch);
  setpgid(child, child);  // also from here, so the group exists before any kill below
  const auto deadline = std::chrono::steady_clock::now() + launch.limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (HasEnded(child)) return EndGroup(child, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return EndGroup(child, true);
}

}  // namespace dirweave::browser
