/*
 * Starts a program by fork and exec in its own process group, and ends that group on destruction
 * with SIGTERM, about a second of grace, then SIGKILL. Once waitpid has collected the child,
 * ended_ stays true, so neither Running() nor the destructor waits for it again.
 */
#include "tests/terminals/background_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace dirweave::terminals {

namespace {

// An entry without '=' is its own name, as find then gives npos.
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The pointers lead into `texts`, which must stay alive and unchanged while they are used. The
// closing null marks the end for exec.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

/// In the child: its own group, the log as output, descriptor 3 when asked, then the program.
[[noreturn]] void StartChild(std::vector<std::string> arguments,
                             std::vector<std::string> environment, const std::string& logPath,
                             int passFd) {
  // Parent and child both set the group, so it exists whichever of them runs first.
  setpgid(0, 0);
  const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  const int nothing = open("/dev/null", O_RDONLY);
  if (log >= 0) {
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
  }
  if (nothing >= 0) dup2(nothing, STDIN_FILENO);
  if (passFd >= 0) dup2(passFd, 3);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  execvpe(argv[0], argv.data(), envp.data());
  // Reached only if exec failed. _exit skips the exit handlers and stream buffers copied from the
  // parent.
  _exit(127);
}

}  // namespace

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    bool replaced = false;
    // Whole names are compared: PATH=/x replaces PATH=/bin but leaves PATHEXT alone.
    for (const std::string& override : overrides) replaced |= NameOf(override) == NameOf(text);
    if (!replaced) entries.push_back(text);
  }
  entries.insert(entries.end(), overrides.begin(), overrides.end());
  return entries;
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& environment,
                                     const std::string& logPath, int passFd) {
  std::vector<std::string> entries = EnvironmentWith(environment);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) StartChild(arguments, entries, logPath, passFd);
  setpgid(pid_, pid_);
}

BackgroundProcess::~BackgroundProcess() {
  kill(-pid_, SIGTERM);
  // At most 40 waits of 25 ms, ending early once the child is collected.
  for (int i = 0; i < 40 && Running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  // Sent even if the child has ended, for group members that outlived it.
  kill(-pid_, SIGKILL);
  if (!ended_) waitpid(pid_, nullptr, 0);
}

bool BackgroundProcess::Running() {
  if (ended_) return false;
  // With WNOHANG, waitpid gives 0 while the child runs and its pid once it has ended.
  ended_ = waitpid(pid_, nullptr, WNOHANG) == pid_;
  return !ended_;
}

}  // namespace dirweave::terminals
