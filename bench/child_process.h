#pragma once

#include <string>
#include <vector>

namespace dirweave::bench {

/// What one child process did.
struct ChildResult {
  std::string output;        ///< what it wrote to its standard output
  double wallSeconds = 0;    ///< from its start to its end, as the parent saw it
  double cpuSeconds = 0;     ///< processor time it used, in its own code and in the system
  long peakResidentKiB = 0;  ///< its peak resident memory
  int exitStatus = -1;       ///< its exit status; -1 when it did not exit normally
};

/// Runs `program` with `arguments` in a fresh process, standard output captured (or sent to
/// /dev/null when `discardOutput`), and waits for it.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     bool discardOutput = false);

}  // namespace dirweave::bench
