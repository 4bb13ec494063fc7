#include "testing/shell_command.h"

#include "testing/child_process.h"

namespace dirweave::test {

std::string RunCommand(const std::string& command) {
  ChildLaunch launch;
  launch.arguments = {"/bin/sh", "-c", command};
  launch.output = ChildStream::Captured();
  return RunChild(launch).output;
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace dirweave::test
