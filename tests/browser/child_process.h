#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace dirweave::browser {

/// How one run of a child program ended.
struct ChildResult {
  bool timedOut = false;
  /// The exit status when the child exited, -1 when it was ended by a signal.
  int exitStatus = -1;
};

/// What a child program is given: its arguments (the first is the program's path), its working
/// directory, the files for its standard input, output and error, extra environment entries
/// ("NAME=value", added to or replacing this process's), and the time it may take.
struct ChildLaunch {
  std::vector<std::string> arguments;
  std::string directory = ".";
  std::string inputPath = "/dev/null";
  std::string outputPath = "/dev/null";
  std::string errorPath = "/dev/null";
  std::vector<std::string> environment;
  std::chrono::seconds limit{60};
};

/// Runs the child in a process group of its own and waits for it. When the limit passes the
/// whole group is killed and the result says so; when the child ends, whatever it left running
/// in its group is killed as well.
ChildResult RunChild(const ChildLaunch& launch);

}  // namespace dirweave::browser
