// Runs the conversion under callgrind and reads the count of instructions from its report.
#include "bench/instruction_count.h"

#include <cstdlib>
#include <vector>

#include "bench/bench_listing.h"
#include "testing/child_process.h"

namespace dirweave::bench {

namespace {

/// What one conversion under callgrind reported: the instructions and the listing's lines.
struct CountedRun {
  std::uint64_t instructions = 0;
  std::uint64_t lines = 0;
};

/// Converts `listing` under callgrind; nothing when valgrind cannot run it.
std::optional<CountedRun> CountConversion(const std::string& self, const std::string& listing,
                                          const std::string& page) {
  test::ChildLaunch launch;
  // The profile itself is thrown away; the count is taken from what callgrind prints on standard
  // error.
  launch.arguments = {"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                      self,       "--convert",        listing,
                      page};
  launch.output = test::ChildStream::Captured();
  launch.error = test::ChildStream::Captured();
  const test::ChildResult run = test::RunChild(launch);
  const std::optional<std::uint64_t> instructions = CollectedInstructions(run.errors);
  if (run.exitStatus != 0 || !instructions) return std::nullopt;
  // The conversion's own report: seconds, peak memory, lines.
  char* end = nullptr;
  // Each call moves `end` past one field, so the order must match what `--convert` prints: from
  // "0.250000 9000 60000" the third call reads 60000 lines.
  std::strtod(run.output.c_str(), &end);
  std::strtol(end, &end, 10);
  return CountedRun{*instructions, std::strtoull(end, &end, 10)};
}

}  // namespace

std::optional<std::uint64_t> CollectedInstructions(std::string_view report) {
  constexpr std::string_view kCollected = "Collected : ";
  const std::size_t at = report.find(kCollected);
  if (at == std::string_view::npos) return std::nullopt;
  // strtoull needs a terminated string, which a view does not promise; 24 characters hold any
  // 64-bit count, at most 20 digits.
  const std::string digits(report.substr(at + kCollected.size(), 24));
  char* end = nullptr;
  const unsigned long long count = std::strtoull(digits.c_str(), &end, 10);
  // No digit was read, which tells a malformed report from a true count of 0.
  if (end == digits.c_str()) return std::nullopt;
  return count;
}

std::optional<double> InstructionsPerLine(const std::string& self,
                                          const std::filesystem::path& dir) {
  const std::string listing = (dir / "counted.lst").string();
  const std::string empty = (dir / "empty.lst").string();
  const std::string page = (dir / "counted.htm").string();
  WriteBenchListing(listing, kCountedListingBytes);
  // With 0 bytes asked for, no entry is written, so this run costs only start-up and other fixed
  // work.
  WriteBenchListing(empty, 0);
  const std::optional<CountedRun> full = CountConversion(self, listing, page);
  const std::optional<CountedRun> none = CountConversion(self, empty, page);
  // The files go before the results are checked, so a failed count leaves none behind; remove
  // accepts a page that was never created.
  std::filesystem::remove(listing);
  std::filesystem::remove(empty);
  std::filesystem::remove(page);
  // Both counts are needed for the difference, and a line count of 0 would divide by zero.
  if (!full || !none || full->lines == 0) return std::nullopt;
  // For example, 50,000,000 instructions less 2,000,000 for the empty listing, over 60,000 lines,
  // give 800 per line.
  return static_cast<double>(full->instructions - none->instructions) /
         static_cast<double>(full->lines);
}

}  // namespace dirweave::bench
