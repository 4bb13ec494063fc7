// Measures the conversion of generated listings of given sizes against the floor that reading
// the listing twice in 512-byte requests and writing the page in large blocks allows, against
// the same floor with the page stored (fsync) before its close as the conversion stores it,
// and against `cat listing listing > /dev/null`. Each measurement runs in a fresh process that
// reports its own time and its own peak resident memory; the peak memory of the conversion
// must be the same at every size (within kFlatMemoryKiB), or the benchmark ends with status 3.
// Where valgrind is there, it also counts the instructions per listing line with callgrind on a
// 4 MiB listing, the run on an empty listing subtracted: a figure without the noise of timing.
//
//   conversion_bench [--dir DIR] [--runs N] SIZE...     SIZE such as 1M, 64M, 1G (default 1M 64M)
// For profiling one step alone:
//   conversion_bench --generate LISTING SIZE
//   conversion_bench --convert LISTING PAGE
//   conversion_bench --floor LISTING PAGE PAGE_BYTES
//   conversion_bench --instructions                     the instructions per line alone

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_listing.h"
#include "bench/instruction_count.h"
#include "convert/conversion.h"
#include "convert/conversion_settings.h"
#include "convert/listing_reader.h"
#include "convert/testing/example_settings.h"
#include "errors/run_error.h"
#include "posix/posix_clock.h"
#include "posix/posix_file_system.h"
#include "testing/child_process.h"

namespace dirweave::bench {

namespace {

constexpr std::size_t kRequestSize = ListingReader::kRequestSize;
constexpr std::size_t kPageBlock = 64 * 1024;
constexpr double kMiB = 1024.0 * 1024.0;
/// How far the conversion's peak memory may vary over the sizes and still count as flat.
constexpr long kFlatMemoryKiB = 512;
constexpr int kMemoryNotFlat = 3;

using Clock = std::chrono::steady_clock;
using test::ChildResult;
using test::OwnPeakResidentKiB;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The child that converts: every step of a run from the page's creation to its close.
int ConvertChild(const std::string& listing, const std::string& page) {
  PosixFileSystem files;
  PosixClock clock;
  const ConversionSettings settings = test::ExampleSettings(listing, page);
  const auto start = Clock::now();
  try {
    Conversion conversion(files, clock);
    const std::uint64_t lineCount = conversion.Run(settings);
    const double seconds = SecondsSince(start);
    std::printf("%.6f %ld %llu\n", seconds, OwnPeakResidentKiB(),
                static_cast<unsigned long long>(lineCount));
  } catch (const RunError& error) {
    std::fprintf(stderr, "conversion failed with error %d\n", error.number());
    return 1;
  }
  return 0;
}

/// Reads `path` to its end in 512-byte requests; returns the bytes read.
std::uint64_t ReadIn512ByteRequests(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY);
  if (descriptor < 0) throw std::runtime_error("cannot open " + path);
  char buffer[kRequestSize];
  std::uint64_t total = 0;
  for (ssize_t count; (count = ::read(descriptor, buffer, sizeof buffer)) > 0;) {
    total += static_cast<std::uint64_t>(count);
  }
  ::close(descriptor);
  return total;
}

/// Creates `path` and writes `bytes` bytes to it in blocks of kPageBlock; returns the open
/// descriptor.
int WriteInBlocks(const std::string& path, std::uint64_t bytes) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (descriptor < 0) throw std::runtime_error("cannot create " + path);
  const std::vector<char> block(kPageBlock, 'p');
  while (bytes > 0) {
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, kPageBlock));
    if (::write(descriptor, block.data(), size) != static_cast<ssize_t>(size)) {
      throw std::runtime_error("cannot write " + path);
    }
    bytes -= size;
  }
  return descriptor;
}

/// The child that does only the system calls the conversion cannot avoid. Reports the time up
/// to the close of the written page, and the time with the page stored (fsync) before its
/// close, as the conversion closes it.
int FloorChild(const std::string& listing, const std::string& page, std::uint64_t pageBytes) {
  const auto start = Clock::now();
  ReadIn512ByteRequests(listing);
  ReadIn512ByteRequests(listing);
  const int descriptor = WriteInBlocks(page, pageBytes);
  const double written = SecondsSince(start);
  if (::fsync(descriptor) != 0) throw std::runtime_error("cannot store " + page);
  ::close(descriptor);
  const double stored = SecondsSince(start);
  std::printf("%.6f %ld 0 %.6f\n", written, OwnPeakResidentKiB(), stored);
  return 0;
}

std::uint64_t ParseSize(const std::string& text) {
  std::size_t end = 0;
  const double number = std::stod(text, &end);
  const std::string unit = text.substr(end);
  double factor = 1;
  if (unit == "K" || unit == "k") factor = 1024;
  if (unit == "M" || unit == "m") factor = kMiB;
  if (unit == "G" || unit == "g") factor = kMiB * 1024;
  if (number <= 0 || (factor == 1 && !unit.empty())) throw std::runtime_error("bad size " + text);
  return static_cast<std::uint64_t>(number * factor);
}

/// Runs `program` with `arguments` in a fresh process and waits for it, its standard output
/// captured, or sent to /dev/null when `discardOutput`.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     bool discardOutput = false) {
  test::ChildLaunch launch;
  launch.arguments = {program};
  launch.arguments.insert(launch.arguments.end(), arguments.begin(), arguments.end());
  launch.output = discardOutput ? test::ChildStream::Null() : test::ChildStream::Captured();
  return test::RunChild(launch);
}

std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

/// What a measuring child printed: its own time for the measured work, its own peak resident
/// memory, (the conversion only) the number of lines, and (the floor only) its time with the
/// page stored.
struct ChildReport {
  double seconds = 0;
  long peakKiB = -1;
  unsigned long long lineCount = 0;
  double storedSeconds = 0;
};

ChildReport ReportOf(const ChildResult& run) {
  ChildReport report;
  const char* at = run.output.c_str();
  char* end = nullptr;
  report.seconds = std::strtod(at, &end);
  report.peakKiB = std::strtol(end, &end, 10);
  report.lineCount = std::strtoull(end, &end, 10);
  report.storedSeconds = std::strtod(end, &end);
  return report;
}

/// The best of several runs of one child: the shortest times, the least processor time and
/// the highest peak memory (-1 when the child does not report its own).
struct Measurement {
  double seconds = 1e300;
  double storedSeconds = 1e300;  ///< the floor only
  double cpuSeconds = 1e300;
  long peakKiB = -1;
  unsigned long long lineCount = 0;
};

void Keep(Measurement& best, const ChildResult& run, const ChildReport& report) {
  if (run.exitStatus != 0) throw std::runtime_error("a measured child failed");
  best.seconds = std::min(best.seconds, report.seconds);
  best.storedSeconds = std::min(best.storedSeconds, report.storedSeconds);
  best.cpuSeconds = std::min(best.cpuSeconds, run.cpuSeconds);
  best.peakKiB = std::max(best.peakKiB, report.peakKiB);
  best.lineCount = report.lineCount;
}

/// What was measured for one listing size.
struct SizeResult {
  double listingMiB = 0;
  unsigned long long lineCount = 0;
  Measurement conversion;
  Measurement floor;
  Measurement cat;
};

SizeResult MeasureSize(const std::filesystem::path& dir, std::uint64_t size, int runs) {
  const std::string listing = (dir / "bench.lst").string();
  const std::string page = (dir / "bench.htm").string();
  const std::string floorPage = (dir / "floor.htm").string();
  WriteBenchListing(listing, size);
  SizeResult result;
  result.listingMiB = static_cast<double>(std::filesystem::file_size(listing)) / kMiB;
  const std::string self = SelfPath();
  for (int run = 0; run < runs; ++run) {
    const ChildResult converted = RunChild(self, {"--convert", listing, page});
    Keep(result.conversion, converted, ReportOf(converted));
    const std::string pageBytes = std::to_string(std::filesystem::file_size(page));
    std::filesystem::remove(page);
    const ChildResult floored = RunChild(self, {"--floor", listing, floorPage, pageBytes});
    Keep(result.floor, floored, ReportOf(floored));
    std::filesystem::remove(floorPage);
    const ChildResult catted = RunChild("cat", {listing, listing}, true);
    Keep(result.cat, catted, ChildReport{catted.wallSeconds, -1, 0});
  }
  std::filesystem::remove(listing);
  result.lineCount = result.conversion.lineCount;
  return result;
}

void Report(const SizeResult& r) {
  const auto speed = [&](double seconds) { return r.listingMiB / seconds; };
  const double conversion = r.conversion.seconds;
  std::printf(
      "listing %9.1f MiB, %llu lines\n"
      "  conversion %8.3f s %8.1f MiB/s (processor %7.3f s)  peak memory %ld KiB\n"
      "  floor      %8.3f s %8.1f MiB/s (processor %7.3f s)  peak memory %ld KiB\n"
      "  stored floor %6.3f s %8.1f MiB/s (the floor with its page stored before its close)\n"
      "  cat twice  %8.3f s %8.1f MiB/s\n"
      "  conversion speed / floor speed %.2f (processor time %.2f), / stored floor speed %.2f,"
      " / cat speed %.2f\n",
      r.listingMiB, r.lineCount, conversion, speed(conversion), r.conversion.cpuSeconds,
      r.conversion.peakKiB, r.floor.seconds, speed(r.floor.seconds), r.floor.cpuSeconds,
      r.floor.peakKiB, r.floor.storedSeconds, speed(r.floor.storedSeconds), r.cat.seconds,
      speed(r.cat.seconds), r.floor.seconds / conversion,
      r.floor.cpuSeconds / r.conversion.cpuSeconds, r.floor.storedSeconds / conversion,
      r.cat.seconds / conversion);
  std::fflush(stdout);
}

void ReportInstructions(const std::optional<double>& perLine) {
  if (perLine) {
    std::printf(
        "instructions per listing line: %.1f (callgrind on a %llu MiB listing, the empty"
        " listing's run subtracted)\n",
        *perLine, static_cast<unsigned long long>(kCountedListingBytes >> 20));
  } else {
    std::printf("instructions per listing line: not counted (valgrind cannot be run)\n");
  }
}

/// --instructions: only the count of instructions per listing line, in a folder of its own.
int CountOnly() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("conversion-count-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::optional<double> perLine = InstructionsPerLine(SelfPath(), dir);
  std::filesystem::remove_all(dir);
  ReportInstructions(perLine);
  return perLine ? 0 : 1;
}

int Parent(const std::vector<std::string>& arguments) {
  std::filesystem::path base = std::filesystem::temp_directory_path();
  int runs = 3;
  std::vector<std::uint64_t> sizes;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    if (arguments[at] == "--dir" && at + 1 < arguments.size()) {
      base = arguments[++at];
    } else if (arguments[at] == "--runs" && at + 1 < arguments.size()) {
      runs = std::max(1, std::stoi(arguments[++at]));
    } else {
      sizes.push_back(ParseSize(arguments[at]));
    }
  }
  if (sizes.empty()) sizes = {ParseSize("1M"), ParseSize("64M")};
  const std::filesystem::path dir = base / ("conversion-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  long leastPeak = 0;
  long mostPeak = 0;
  try {
    for (const std::uint64_t size : sizes) {
      const SizeResult result = MeasureSize(dir, size, runs);
      Report(result);
      const long peak = result.conversion.peakKiB;
      leastPeak = leastPeak == 0 ? peak : std::min(leastPeak, peak);
      mostPeak = std::max(mostPeak, peak);
    }
  } catch (...) {
    std::filesystem::remove_all(dir);
    throw;
  }
  const std::optional<double> instructions = InstructionsPerLine(SelfPath(), dir);
  std::filesystem::remove_all(dir);
  ReportInstructions(instructions);
  const bool flat = leastPeak > 0 && mostPeak - leastPeak <= kFlatMemoryKiB;
  std::printf(
      "peak memory of the conversion: %ld to %ld KiB over the sizes, %s (at most %ld KiB"
      " apart)\n",
      leastPeak, mostPeak, flat ? "flat" : "NOT FLAT", kFlatMemoryKiB);
  return flat ? 0 : kMemoryNotFlat;
}

}  // namespace

}  // namespace dirweave::bench

int main(int argc, char** argv) {
  using namespace dirweave::bench;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::printf("usage: conversion_bench [--dir DIR] [--runs N] SIZE...   (SIZE such as 1M, 1G)\n");
    return 0;
  }
  try {
    if (arguments.size() == 3 && arguments[0] == "--convert") {
      return ConvertChild(arguments[1], arguments[2]);
    }
    if (arguments.size() == 1 && arguments[0] == "--instructions") return CountOnly();
    if (arguments.size() == 3 && arguments[0] == "--generate") {
      WriteBenchListing(arguments[1], ParseSize(arguments[2]));
      return 0;
    }
    if (arguments.size() == 4 && arguments[0] == "--floor") {
      return FloorChild(arguments[1], arguments[2], std::stoull(arguments[3]));
    }
    return Parent(arguments);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "conversion_bench: %s\n", error.what());
    return 1;
  }
}
