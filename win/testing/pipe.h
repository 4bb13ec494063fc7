#pragma once

// An anonymous pipe for the Windows tests: the program's side reads, the test's side writes.

#include <string>

#include "win/handle.h"

namespace dirweave::test {

/// A pipe whose read end stands for a redirected standard input.
struct Pipe {
  Pipe();
  /// Writes `bytes` to the write end.
  void Send(const std::string& bytes) const;
  /// How many bytes wait in the pipe, unread.
  unsigned long Waiting() const;

  Handle readEnd;
  Handle writeEnd;
};

}  // namespace dirweave::test
