// Generated listings of a given size for the benchmark.
#pragma once

#include <cstdint>
#include <string>

namespace dirweave::bench {

/// Writes a listing of about `bytes` bytes to `path`: entry lines in fixed columns, some
/// followed by continuation lines, a few descriptions holding & < > and double quotes, all
/// ending in CR LF. The same size gives the same listing. Memory use does not depend on size.
void WriteBenchListing(const std::string& path, std::uint64_t bytes);

}  // namespace dirweave::bench
