#include "testing/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace dirweave::test {

namespace {

using Clock = std::chrono::steady_clock;
using Deadline = std::optional<Clock::time_point>;

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

/// This process's environment with `overrides` put in.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const bool replaced = std::any_of(overrides.begin(), overrides.end(),
                                      [&](const auto& o) { return NameOf(o) == NameOf(text); });
    if (!replaced) entries.push_back(text);
  }
  entries.insert(entries.end(), overrides.begin(), overrides.end());
  return entries;
}

/// A null-ended array of pointers into `texts`, as exec wants it.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

/// What the child passes to exec, made before the fork: the child only calls the system.
struct ExecWords {
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  std::vector<char*> argv;
  std::vector<char*> envp;
};

void MakeWords(const ChildLaunch& launch, ExecWords& words) {
  words.arguments = launch.arguments;
  words.environment = EnvironmentWith(launch.environment);
  words.argv = Pointers(words.arguments);
  words.envp = Pointers(words.environment);
}

/// Puts `stream` on descriptor `target` in the child; false when that fails.
bool Redirect(const ChildStream& stream, int target, int pipeEnd) {
  using Kind = ChildStream::Kind;
  switch (stream.kind) {
    case Kind::kInherited:
      return true;
    case Kind::kDescriptor:
      return dup2(stream.descriptor, target) >= 0;
    case Kind::kCaptured:
      return dup2(pipeEnd, target) >= 0;
    case Kind::kNull:
    case Kind::kFile:
    case Kind::kAppend:
      break;
  }
  const bool append = stream.kind == Kind::kAppend;
  const int flags =
      target == STDIN_FILENO ? O_RDONLY : O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC);
  const char* path = stream.kind == Kind::kNull ? "/dev/null" : stream.path.c_str();
  const int descriptor = open(path, flags, 0644);
  if (descriptor < 0) return false;
  if (descriptor == target) return true;
  const bool moved = dup2(descriptor, target) >= 0;
  close(descriptor);
  return moved;
}

/// Gives `descriptor` to the child as descriptor 3, kept open across exec.
bool PassAsDescriptor3(int descriptor) {
  if (descriptor == 3) return fcntl(3, F_SETFD, 0) == 0;
  return dup2(descriptor, 3) == 3;
}

/// Every signal at its default action and none blocked, as a program expects to start.
void DefaultSignals() {
  for (int number = 1; number < NSIG; ++number) signal(number, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

/// The child's side of the fork: never returns.
[[noreturn]] void BeChild(const ChildLaunch& launch, ExecWords& words, int outputEnd,
                          int errorEnd) {
  setpgid(0, 0);
  if (!launch.directory.empty() && chdir(launch.directory.c_str()) != 0) _exit(126);
  if (!Redirect(launch.input, STDIN_FILENO, -1) ||
      !Redirect(launch.output, STDOUT_FILENO, outputEnd) ||
      !Redirect(launch.error, STDERR_FILENO, errorEnd)) {
    _exit(126);
  }
  if (launch.descriptor3 >= 0 && !PassAsDescriptor3(launch.descriptor3)) _exit(126);
  if (launch.fileSizeLimit > 0) {
    const rlimit limit{launch.fileSizeLimit, launch.fileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
  if (launch.body) {
    for (const std::string& entry : launch.environment) putenv(const_cast<char*>(entry.c_str()));
    const int status = launch.body();
    std::fflush(nullptr);
    _exit(status);
  }
  DefaultSignals();
  execvpe(words.argv[0], words.argv.data(), words.envp.data());
  _exit(127);
}

/// A pipe whose ends this process does not hand to other children.
void OpenPipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
}

void CloseIfOpen(int& descriptor) {
  if (descriptor >= 0) close(descriptor);
  descriptor = -1;
}

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

/// Milliseconds left until `deadline` (rounded up), -1 for none.
int MillisecondsLeft(const Deadline& deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
  return static_cast<int>(std::max<decltype(left)>(left, 0));
}

/// Reads what is there on `descriptor` into `text`; closes it at its end.
void Drain(int& descriptor, std::string& text) {
  char buffer[4096];
  const ssize_t count = read(descriptor, buffer, sizeof buffer);
  if (count > 0) {
    text.append(buffer, static_cast<std::size_t>(count));
  } else if (count == 0 || errno != EINTR) {
    CloseIfOpen(descriptor);
  }
}

}  // namespace

ChildProcess::ChildProcess(const ChildLaunch& launch) : limit_(launch.limit) {
  if (launch.arguments.empty() && !launch.body) throw std::invalid_argument("no program to run");
  if (launch.input.kind == ChildStream::Kind::kCaptured) {
    throw std::invalid_argument("standard input cannot be captured");
  }
  ExecWords words;
  if (!launch.body) MakeWords(launch, words);
  int outputEnds[2] = {-1, -1};
  int errorEnds[2] = {-1, -1};
  if (launch.output.kind == ChildStream::Kind::kCaptured) OpenPipe(outputEnds);
  if (launch.error.kind == ChildStream::Kind::kCaptured) OpenPipe(errorEnds);
  std::fflush(nullptr);  // nothing buffered here is written twice
  start_ = Clock::now();
  pid_ = fork();
  if (pid_ == 0) BeChild(launch, words, outputEnds[1], errorEnds[1]);
  CloseIfOpen(outputEnds[1]);
  CloseIfOpen(errorEnds[1]);
  outputPipe_ = outputEnds[0];
  errorPipe_ = errorEnds[0];
  if (pid_ < 0) {
    CloseIfOpen(outputPipe_);
    CloseIfOpen(errorPipe_);
    throw std::runtime_error("fork failed");
  }
  setpgid(pid_, pid_);  // also from here, so the group exists before any kill
}

ChildProcess::~ChildProcess() { Stop(); }

void ChildProcess::Signal(int signal) {
  if (!reaped_) kill(pid_, signal);
}

bool ChildProcess::Running() {
  if (reaped_) return false;
  // The child is left unreaped, so its process group id stays taken until Reap.
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    return errno == EINTR;
  }
  return info.si_pid != pid_;
}

ChildResult ChildProcess::Wait() {
  if (reaped_) throw std::logic_error("the child was already waited for");
  const Deadline deadline = limit_ ? Deadline(start_ + *limit_) : std::nullopt;
  ChildResult result;
  ReadCaptured(deadline, result);
  const bool ended = EndedBy(deadline);
  return Reap(!ended, std::move(result));
}

ChildResult ChildProcess::Stop() {
  if (reaped_) return ChildResult{};
  kill(-pid_, SIGTERM);
  EndedBy(Clock::now() + std::chrono::seconds(1));
  return Reap(false, ChildResult{});
}

bool ChildProcess::EndedBy(Deadline deadline) {
  if (!deadline) {
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) != 0 &&
           errno == EINTR) {
    }
    return true;
  }
  while (Running()) {
    if (Clock::now() >= *deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void ChildProcess::ReadCaptured(Deadline deadline, ChildResult& result) {
  while (outputPipe_ >= 0 || errorPipe_ >= 0) {
    pollfd ready[2] = {{outputPipe_, POLLIN, 0}, {errorPipe_, POLLIN, 0}};
    const int count = poll(ready, 2, MillisecondsLeft(deadline));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    if (ready[0].revents != 0) Drain(outputPipe_, result.output);
    if (ready[1].revents != 0) Drain(errorPipe_, result.errors);
  }
}

ChildResult ChildProcess::Reap(bool timedOut, ChildResult result) {
  kill(-pid_, SIGKILL);  // the child on time-out, and whatever it left in its group
  CloseIfOpen(outputPipe_);
  CloseIfOpen(errorPipe_);
  int status = 0;
  rusage usage{};
  while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  reaped_ = true;
  result.wallSeconds = std::chrono::duration<double>(Clock::now() - start_).count();
  result.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  result.timedOut = timedOut;
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

ChildResult RunChild(const ChildLaunch& launch) { return ChildProcess(launch).Wait(); }

long OwnPeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  const std::string label = "VmHWM:";
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, label.size(), label) == 0) return std::stol(line.substr(label.size()));
  }
  return -1;
}

}  // namespace dirweave::test
