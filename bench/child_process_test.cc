/*
 * Checks the peak memory reading and the child runner against a block of 64 MiB, large enough to
 * stand out from a small process's own use.
 */
#include "bench/child_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace dirweave::bench {
namespace {

constexpr std::size_t kGrowth = 64 * 1024 * 1024;
constexpr long kGrowthKiB = static_cast<long>(kGrowth / 1024);

/// Memory of kGrowth bytes, every page touched, so that it is resident.
std::vector<char> ResidentBlock() {
  std::vector<char> block(kGrowth);
  for (std::size_t at = 0; at < block.size(); at += 4096) block[at] = 1;
  return block;
}

TEST(OwnPeakResidentKiB, GrowsWithTheMemoryThisProcessTouches) {
  const long before = OwnPeakResidentKiB();
  ASSERT_GT(before, 0);
  const std::vector<char> block = ResidentBlock();
  // A tenth is left as slack: the peak must rise by at least 58982 of the 65536 KiB.
  EXPECT_GE(OwnPeakResidentKiB(), before + kGrowthKiB * 9 / 10);
}

TEST(RunChild, AChildOfALargeProcessHasAPeakOfItsOwn) {
  const std::vector<char> block = ResidentBlock();
  ASSERT_GE(OwnPeakResidentKiB(), kGrowthKiB);
  // sed reads its own status file, and exit 3 shows that the shell's status comes through.
  const ChildResult run =
      RunChild("sh", {"-c", "sed -n 's/^VmHWM: *//p' /proc/self/status; exit 3"});
  EXPECT_EQ(run.exitStatus, 3);
  const long childPeak = std::strtol(run.output.c_str(), nullptr, 10);
  // Without output strtol gives 0, which would pass the upper bound below.
  EXPECT_GT(childPeak, 0) << run.output;
  EXPECT_LT(childPeak, kGrowthKiB / 4) << "the child's peak holds its parent's";
}

}  // namespace
}  // namespace dirweave::bench
