#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace dirweave {

/// Four byte values searched for together, such as the bytes that end or change a listing line
/// or the characters that must be escaped in the page.
struct ByteQuad {
  unsigned char a;
  unsigned char b;
  unsigned char c;
  unsigned char d;
};

namespace byte_scan_detail {

inline constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

/// Marks (top bit of the byte) the bytes of `word` equal to `value`. The lowest-addressed mark
/// is always exact; marks above it may be false.
inline std::uint64_t MarkEqual(std::uint64_t word, unsigned char value) {
  const std::uint64_t diff = word ^ (kLowBits * value);
  return (diff - kLowBits) & ~diff & kHighBits;
}

/// Index (0-7) in memory order of the lowest-addressed marked byte of a non-zero mark.
inline std::size_t FirstMarked(std::uint64_t mark) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(mark)) / 8;
  } else {
    return static_cast<std::size_t>(std::countl_zero(mark)) / 8;
  }
}

}  // namespace byte_scan_detail

/// The first byte in [begin, end) that equals one of `set`, or `end` when there is none.
/// Scans eight bytes at a time, so long runs of ordinary text cost a few operations per word.
inline const char* FindFirstOf(const char* begin, const char* end, ByteQuad set) {
  using namespace byte_scan_detail;
  const char* at = begin;
  while (end - at >= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    const std::uint64_t mark = MarkEqual(word, set.a) | MarkEqual(word, set.b) |
                               MarkEqual(word, set.c) | MarkEqual(word, set.d);
    if (mark != 0) return at + FirstMarked(mark);
    at += 8;
  }
  for (; at != end; ++at) {
    const auto byte = static_cast<unsigned char>(*at);
    if (byte == set.a || byte == set.b || byte == set.c || byte == set.d) return at;
  }
  return end;
}

}  // namespace dirweave
