/*
 * Starts a program with posix_spawnp, collects its standard output through a pipe and gathers its
 * times and exit status into one result. RunChild drains the pipe through ReadAll before it waits,
 * since a child that fills the pipe would otherwise block and never end. A separate function reads
 * the calling process's own peak memory from /proc.
 */
#include "bench/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace dirweave::bench {

namespace {

std::string ReadAll(int descriptor) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    // An interrupted read (EINTR) is tried again; end of file or another error returns what has
    // arrived so far.
    if (count > 0) {
      text.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      return text;
    }
  }
}

}  // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     bool discardOutput) {
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // These pointers lead into the strings of `words`, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (discardOutput) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  }
  // The child runs these actions in the order added, so the duplicate onto standard output must
  // come before the closes.
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned =
      ::posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    throw std::runtime_error("cannot start " + program);
  }
  ChildResult result;
  // End of file comes only once every write end is closed, hence the parent's own close above.
  result.output = ReadAll(pipeEnds[0]);
  ::close(pipeEnds[0]);
  int status = 0;
  struct rusage usage {};
  while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  // User plus system time: 1 s 500000 us and 0 s 250000 us give 1.75.
  result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

long OwnPeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  const std::string label = "VmHWM:";
  for (std::string line; std::getline(status, line);) {
    // stol skips the blanks and stops at the unit: "VmHWM:   5120 kB" gives 5120.
    if (line.compare(0, label.size(), label) == 0) return std::stol(line.substr(label.size()));
  }
  return -1;
}

}  // namespace dirweave::bench
