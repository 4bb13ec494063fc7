// Generated listings for the benchmark, the same for the same size.
#include "bench/bench_listing.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace dirweave::bench {

namespace {

constexpr const char* kWords[] = {"utility", "archive", "for",     "the",   "board", "with",
                                  "source",  "docs",    "fast",    "new",   "game",  "v2.1",
                                  "update",  "DOS",     "version", "files", "and",   "tools"};
constexpr const char* kMarkedWords[] = {"R&D", "<beta>", "\"best\"", "A&B", "x<y"};

/// A small linear congruential generator: the same listing for the same size on every run.
class Numbers {
 public:
  std::uint32_t Next(std::uint32_t below) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33) % below;
  }

 private:
  std::uint64_t state_ = 12345;
};

std::string Description(Numbers& numbers, std::size_t words) {
  std::string text;
  for (std::size_t word = 0; word < words; ++word) {
    if (!text.empty()) text += ' ';
    text += numbers.Next(40) == 0 ? kMarkedWords[numbers.Next(5)] : kWords[numbers.Next(18)];
  }
  return text;
}

/// One entry line and the continuation lines that belong to it.
void AppendEntry(Numbers& numbers, std::uint64_t number, std::string& out) {
  char line[128];
  // FILE, at most four digits and .ZIP: the name fits its twelve columns.
  std::snprintf(line, sizeof line, "%-12s %8u  %02u-%02u-%02u ",
                ("FILE" + std::to_string(number % 10000) + ".ZIP").c_str(), numbers.Next(9'999'999),
                1 + numbers.Next(12), 1 + numbers.Next(28), numbers.Next(100));
  out += line;
  out += Description(numbers, 4 + numbers.Next(5));
  out += "\r\n";
  for (std::uint32_t more = numbers.Next(4); more > 1; --more) {
    out += std::string(31, ' ') + "| " + Description(numbers, 3 + numbers.Next(6)) + "\r\n";
  }
}

}  // namespace

void WriteBenchListing(const std::string& path, std::uint64_t bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot create " + path);
  Numbers numbers;
  std::string chunk;
  std::uint64_t written = 0;
  for (std::uint64_t entry = 0; written < bytes; ++entry) {
    chunk.clear();
    AppendEntry(numbers, entry, chunk);
    if (std::fwrite(chunk.data(), 1, chunk.size(), file) != chunk.size()) {
      std::fclose(file);
      throw std::runtime_error("cannot write " + path);
    }
    written += chunk.size();
  }
  if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace dirweave::bench
