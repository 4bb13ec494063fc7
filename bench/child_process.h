#pragma once

#include <string>
#include <vector>

namespace dirweave::bench {

/// What one child process did, as the parent sees it. Its peak memory is not here: the kernel
/// gives a child started from this process at least this process's peak, so a measuring child
/// reports its own with OwnPeakResidentKiB.
struct ChildResult {
  std::string output;      ///< what it wrote to its standard output
  double wallSeconds = 0;  ///< from its start to its end, as the parent saw it
  double cpuSeconds = 0;   ///< processor time it used, in its own code and in the system
  int exitStatus = -1;     ///< its exit status; -1 when it did not exit normally
};

/// Runs `program` with `arguments` in a fresh process, standard output captured (or sent to
/// /dev/null when `discardOutput`), and waits for it.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     bool discardOutput = false);

/// The peak resident memory of this process image in KiB (VmHWM of /proc/self/status), read
/// when called; a child calls it just before it ends. -1 where the system does not tell it.
long OwnPeakResidentKiB();

}  // namespace dirweave::bench
