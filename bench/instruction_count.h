// Instructions per listing line of the conversion, counted by callgrind where valgrind is there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dirweave::bench {

/// The size of the listing whose conversion callgrind counts: 4 MiB.
inline constexpr std::uint64_t kCountedListingBytes = 4 * 1024 * 1024;

/// The instructions callgrind counted, read from its report on standard error (the line
/// "==PID== Collected : N"); nothing when the report has no such line.
std::optional<std::uint64_t> CollectedInstructions(std::string_view report);

/// The instructions per listing line of `--convert` run by `self` under callgrind on a
/// generated listing of kCountedListingBytes in `dir`, the run on an empty listing subtracted,
/// so that only the work that grows with the lines counts. Nothing when valgrind cannot be run.
std::optional<double> InstructionsPerLine(const std::string& self,
                                          const std::filesystem::path& dir);

}  // namespace dirweave::bench
