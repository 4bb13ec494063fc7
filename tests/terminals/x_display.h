#pragma once

#include <memory>
#include <string>
#include <vector>

#include "testing/child_process.h"

namespace dirweave::terminals {

/// A virtual X display of its own (Xvfb), with the XTEST extension that xdotool sends its key
/// events through, ended when the object goes.
class XDisplay {
 public:
  /// Starts the server; its log goes to `logPath`. Throws when it does not come up.
  explicit XDisplay(const std::string& logPath);

  /// ":N", for DISPLAY.
  const std::string& name() const { return name_; }
  /// Runs a shell command with DISPLAY set to this display; returns its standard output.
  std::string Run(const std::string& command) const;

 private:
  std::unique_ptr<test::ChildProcess> server_;
  std::string name_;
};

/// A program to run in the background (looked up in PATH), with nothing as its input and its
/// output and errors added to `logPath`.
test::ChildLaunch LoggedLaunch(std::vector<std::string> arguments, const std::string& logPath);
/// True when `program` is found in PATH.
bool HasProgram(const std::string& program);

}  // namespace dirweave::terminals
