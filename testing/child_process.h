#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dirweave::test {

/// Where one standard stream of a child goes.
struct ChildStream {
  enum class Kind { kInherited, kNull, kFile, kAppend, kDescriptor, kCaptured };
  Kind kind = Kind::kInherited;
  std::string path;     ///< the file of kFile and kAppend
  int descriptor = -1;  ///< the descriptor of kDescriptor

  /// The stream this process has.
  static ChildStream Inherited() { return {}; }
  /// /dev/null.
  static ChildStream Null() { return {Kind::kNull, "", -1}; }
  /// `path`: read as input; as output created, or emptied when it exists.
  static ChildStream File(std::string path) { return {Kind::kFile, std::move(path), -1}; }
  /// `path` as output, created when missing, written after what it holds.
  static ChildStream AppendTo(std::string path) { return {Kind::kAppend, std::move(path), -1}; }
  /// An open descriptor of this process.
  static ChildStream Descriptor(int descriptor) { return {Kind::kDescriptor, "", descriptor}; }
  /// Output only: a pipe whose bytes the result holds (`output` or `errors`).
  static ChildStream Captured() { return {Kind::kCaptured, "", -1}; }
};

/// What a child is given (every member has its default, so a launch may name only some of
/// them: `{.body = ..., .output = ChildStream::Captured()}`). It runs either the program
/// `arguments` names or, when `body` is set, that function in a copy of this process.
struct ChildLaunch {
  /// The program (looked up in PATH when it has no slash) and its arguments.
  std::vector<std::string> arguments{};
  /// Run instead of a program: the child exits with the status it returns, without running
  /// this process's exit handlers (a test runner's among them).
  std::function<int()> body{};
  /// Entries "NAME=value" added to this process's environment, replacing the same names.
  std::vector<std::string> environment{};
  /// The working directory; empty: this process's.
  std::string directory{};
  ChildStream input{};
  ChildStream output{};
  ChildStream error{};
  /// An open descriptor given to the child as its descriptor 3; negative: none.
  int descriptor3 = -1;
  /// The largest file the child may write (its RLIMIT_FSIZE); 0: no limit.
  rlim_t fileSizeLimit = 0;
  /// How long Wait waits for the end before it kills the child; none: as long as it takes.
  std::optional<std::chrono::milliseconds> limit{};
};

/// How a child ended, and what it left.
struct ChildResult {
  int exitStatus = -1;     ///< its exit status; -1 when it did not exit by itself
  int signal = 0;          ///< the signal that ended it, or 0
  bool timedOut = false;   ///< true when the limit passed first and the child was killed
  std::string output;      ///< its standard output, when captured
  std::string errors;      ///< its standard error, when captured
  double wallSeconds = 0;  ///< from its start to its end, as this process saw them
  double cpuSeconds = 0;   ///< processor time it used, in its own code and in the system
};

/// One child process, started by the constructor in a process group of its own. A program
/// starts with every signal at its default action and none blocked. When the child cannot
/// change to its directory or open its streams it exits with 126; when the program cannot be
/// started, with 127. Whatever the child leaves running in its group is killed when it ends.
class ChildProcess {
 public:
  /// Starts the child; throws std::invalid_argument when there is neither a program nor a
  /// body, or when input is to be captured, and std::runtime_error when no process or pipe
  /// can be made.
  explicit ChildProcess(const ChildLaunch& launch);
  /// Stops the child when it has not been waited for.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  /// True while the child has not ended.
  bool Running();
  /// Its process id.
  pid_t pid() const { return pid_; }
  /// Sends `signal` to the child itself (not its group), as a user's kill would.
  void Signal(int signal);
  /// Reads its captured streams to their end, waits until it ends or its limit passes (then
  /// kills its group), and reaps it. Called once.
  ChildResult Wait();
  /// Asks the child's group to end (SIGTERM), kills it after a second (SIGKILL) and reaps the
  /// child; captured streams are dropped. Does nothing after Wait or Stop.
  ChildResult Stop();

 private:
  bool EndedBy(std::optional<std::chrono::steady_clock::time_point> deadline);
  void ReadCaptured(std::optional<std::chrono::steady_clock::time_point> deadline,
                    ChildResult& result);
  ChildResult Reap(bool timedOut, ChildResult result);

  pid_t pid_ = -1;
  bool reaped_ = false;
  std::optional<std::chrono::milliseconds> limit_;
  std::chrono::steady_clock::time_point start_;
  int outputPipe_ = -1;
  int errorPipe_ = -1;
};

/// Runs the child and waits for it: ChildProcess(launch).Wait().
ChildResult RunChild(const ChildLaunch& launch);

/// The peak resident memory of this process image in KiB (VmHWM of /proc/self/status), read
/// when called; a child measuring itself calls it just before it ends, since what the kernel
/// tells the parent includes memory copied from the parent. -1 where the system does not say.
long OwnPeakResidentKiB();

}  // namespace dirweave::test
