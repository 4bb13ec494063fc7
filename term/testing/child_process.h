#pragma once

#include <functional>

namespace dirweave::test {

/// How a child process ended.
struct ChildEnd {
  int exitCode = -1;  ///< the exit status, or -1 when a signal ended it
  int signal = 0;     ///< the signal that ended it, or 0
};

/// Runs `body` in a child process with `input` as its standard input and `output` as its
/// standard output (a negative descriptor leaves that stream as it is). The child exits with
/// the status `body` returns; a test runner's exit handlers are not run in it.
ChildEnd RunInChild(const std::function<int()>& body, int input, int output);

}  // namespace dirweave::test
