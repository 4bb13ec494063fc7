/*
 * Starts an Xvfb server and runs shell commands against it. The server picks a free display number
 * and reports it through a pipe, and the constructor returns only after reading it, so Run can use
 * the name at once.
 */
#include "tests/terminals/x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <stdexcept>

#include "testing/shell_command.h"

namespace dirweave::terminals {

namespace {

/// Reads the display number that Xvfb writes to `fd` once it accepts clients.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  pollfd ready{fd, POLLIN, 0};
  // The 10 s limit holds for each byte. Reading "12\n" gives "12", from which the constructor
  // makes ":12".
  while (poll(&ready, 1, 10000) > 0) {
    char c;
    if (read(fd, &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  return number;
}

}  // namespace

test::ChildLaunch LoggedLaunch(std::vector<std::string> arguments, const std::string& logPath) {
  test::ChildLaunch launch;
  launch.arguments = std::move(arguments);
  launch.input = test::ChildStream::Null();
  launch.output = test::ChildStream::AppendTo(logPath);
  launch.error = test::ChildStream::AppendTo(logPath);
  return launch;
}

bool HasProgram(const std::string& program) {
  return !test::RunCommand("command -v " + test::ShellQuote(program) + " 2>/dev/null").empty();
}

XDisplay::XDisplay(const std::string& logPath) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  test::ChildLaunch launch = LoggedLaunch(
      {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
      logPath);
  // The server gets the pipe's write end as descriptor 3, the number that -displayfd names.
  launch.descriptor3 = ends[1];
  server_ = std::make_unique<test::ChildProcess>(launch);
  // With this copy left open, a server that dies early would give no end of file, and the reader
  // would sit out its time limit.
  close(ends[1]);
  try {
    name_ = ":" + ReadDisplayNumber(ends[0]);
  } catch (...) {
    close(ends[0]);
    throw;
  }
  close(ends[0]);
}

std::string XDisplay::Run(const std::string& command) const {
  return test::RunCommand("DISPLAY=" + name_ + " " + command);
}

}  // namespace dirweave::terminals
