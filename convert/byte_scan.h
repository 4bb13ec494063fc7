// Scanning bytes many at a time: the one place that chooses between SSE2 and portable code.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "convert/page_bytes.h"

// DIRWEAVE_PORTABLE_SCAN keeps the word-at-a-time code on SSE2 processors too, so that it
// is built and tested there.
#if defined(__SSE2__) && !defined(DIRWEAVE_PORTABLE_SCAN)
#define DIRWEAVE_SCAN_SSE2 1
#include <emmintrin.h>
#endif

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

/// The eight bytes at `at` as one word, marked where they equal a byte of `set`.
inline std::uint64_t WordMatches(const char* at, ByteQuad set) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return MarkEqual(word, set.a) | MarkEqual(word, set.b) | MarkEqual(word, set.c) |
         MarkEqual(word, set.d);
}

/// Two byte values that differ in one bit: a byte is one of them when, with that bit set, it
/// equals `joined`.
struct BytePair {
  unsigned char bit;
  unsigned char joined;
};

constexpr BytePair PairOf(char first, char second) {
  const auto a = static_cast<unsigned char>(first);
  const auto b = static_cast<unsigned char>(second);
  return {static_cast<unsigned char>(a ^ b), static_cast<unsigned char>(a | b)};
}

/// The markup characters as two pairs: " (0x22) and & (0x26), < (0x3C) and > (0x3E).
inline constexpr std::array<BytePair, 2> kMarkupPairs = {
    PairOf(kMarkupCharacters[3], kMarkupCharacters[0]),
    PairOf(kMarkupCharacters[1], kMarkupCharacters[2])};
/// A byte below 32 is one whose lesser with this is itself.
inline constexpr unsigned char kLastControl = 31;
/// Below 32, 127 and from 128 on are the bytes that, this added, are below kOutsideBelow as
/// signed bytes.
inline constexpr unsigned char kOutsideShift = 1;
inline constexpr signed char kOutsideBelow = 33;

/// The rules of the lanes below for one byte, checked against the table of page bytes.
constexpr bool IsControlByLanes(unsigned char byte) {
  return (byte < kLastControl ? byte : kLastControl) == byte;
}
constexpr bool IsPageByteByLanes(unsigned char byte) {
  const bool outside = static_cast<signed char>(byte + kOutsideShift) < kOutsideBelow;
  bool markup = false;
  for (const BytePair pair : kMarkupPairs) markup = markup || (byte | pair.bit) == pair.joined;
  return outside || markup;
}
constexpr bool LaneRulesMatchTheTable() {
  for (const BytePair pair : kMarkupPairs) {
    if (!std::has_single_bit(pair.bit)) return false;
  }
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char value = static_cast<char>(byte);
    if (IsControlByLanes(static_cast<unsigned char>(byte)) != IsPageByte(value, kControlByte) ||
        IsPageByteByLanes(static_cast<unsigned char>(byte)) != IsPageByte(value, kChangedInText)) {
      return false;
    }
  }
  return true;
}
static_assert(LaneRulesMatchTheTable(), "the lanes find exactly the bytes of the table");

/// The link marks as lanes find them: each of kSingleMarks alone, \ and ^ as a pair, { | } as
/// a range of kMarkRangeSize bytes from kMarkRangeFirst.
inline constexpr std::array<char, 5> kSingleMarks = {' ', '#', '%', '?', '`'};
inline constexpr BytePair kMarkPair = PairOf('\\', '^');
inline constexpr unsigned char kMarkRangeFirst = '{';
inline constexpr unsigned char kMarkRangeSize = 3;

constexpr bool IsLinkMarkByLanes(unsigned char byte) {
  bool single = false;
  for (const char mark : kSingleMarks) single = single || byte == static_cast<unsigned char>(mark);
  const bool pair = (byte | kMarkPair.bit) == kMarkPair.joined;
  return single || pair || static_cast<unsigned char>(byte - kMarkRangeFirst) < kMarkRangeSize;
}
constexpr bool LinkMarkLanesMatchTheTable() {
  for (unsigned byte = 0; byte < 256; ++byte) {
    const bool mark = IsPageByte(static_cast<char>(byte), kLinkMark);
    if (IsLinkMarkByLanes(static_cast<unsigned char>(byte)) != mark) return false;
  }
  return std::has_single_bit(kMarkPair.bit);
}
static_assert(LinkMarkLanesMatchTheTable(), "the lanes find exactly the link marks");

#if defined(DIRWEAVE_SCAN_SSE2)
/// `value` in each of sixteen lanes.
template <typename Byte>
inline __m128i Splat(Byte value) {
  return _mm_set1_epi8(static_cast<char>(value));
}

/// The set spread over sixteen lanes.
struct Lanes {
  explicit Lanes(ByteQuad set)
      : a(_mm_set1_epi8(static_cast<char>(set.a))),
        b(_mm_set1_epi8(static_cast<char>(set.b))),
        c(_mm_set1_epi8(static_cast<char>(set.c))),
        d(_mm_set1_epi8(static_cast<char>(set.d))) {}
  __m128i a, b, c, d;
};

/// Bit i set when byte i of the sixteen bytes at `at` equals a byte of the set.
inline unsigned BlockMatches(const char* at, const Lanes& set) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i equal =
      _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, set.a), _mm_cmpeq_epi8(block, set.b)),
                   _mm_or_si128(_mm_cmpeq_epi8(block, set.c), _mm_cmpeq_epi8(block, set.d)));
  return static_cast<unsigned>(_mm_movemask_epi8(equal));
}
#endif

}  // namespace byte_scan_detail

/// The first byte in [begin, end) that equals one of `set`, or `end` when there is none.
/// Scans sixteen bytes at a time where the processor has SSE2, eight bytes at a time in a
/// machine word elsewhere; the last part of a range is scanned as one block that overlaps the
/// part before it. Only ranges of fewer than eight bytes are looked at byte by byte.
inline const char* FindFirstOf(const char* begin, const char* end, ByteQuad set) {
  using namespace byte_scan_detail;
  const auto size = static_cast<std::size_t>(end - begin);
#if defined(DIRWEAVE_SCAN_SSE2)
  if (size >= 16) {
    const Lanes lanes(set);
    for (const char* at = begin; at < end; at += 16) {
      // The overlapped bytes of the last block were found clean, so its first match is new.
      const char* block = end - at >= 16 ? at : end - 16;
      const unsigned mask = BlockMatches(block, lanes);
      if (mask != 0) return block + std::countr_zero(mask);
    }
    return end;
  }
#endif
  if (size >= 8) {
    for (const char* at = begin; at < end; at += 8) {
      const char* word = end - at >= 8 ? at : end - 8;
      const std::uint64_t mark = WordMatches(word, set);
      if (mark != 0) return word + FirstMarked(mark);
    }
    return end;
  }
  for (const char* at = begin; at != end; ++at) {
    const auto byte = static_cast<unsigned char>(*at);
    if (byte == set.a || byte == set.b || byte == set.c || byte == set.d) return at;
  }
  return end;
}

/// What the name cutter needs of sixteen bytes, one bit for byte i.
struct NameBytes {
  unsigned blanks = 0;     ///< the blanks
  unsigned linkMarks = 0;  ///< the link marks (kLinkMarks), the blank among them
};

/// Writes the sixteen bytes at `at` at `lowered` with A-Z (and no other byte) lowered; returns
/// where the blanks and the link marks among them lie.
inline NameBytes LowerAndMark16(const char* at, char* lowered) {
  using namespace byte_scan_detail;
#if defined(DIRWEAVE_SCAN_SSE2)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  // A-Z: shifted so that 'A' is the lowest signed byte, they are the 26 lowest.
  const __m128i upper = _mm_cmplt_epi8(_mm_sub_epi8(bytes, Splat('A' + 128)), Splat(-128 + 26));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lowered),
                   _mm_add_epi8(bytes, _mm_and_si128(upper, Splat(32))));
  const auto equal = [&](char value) { return _mm_cmpeq_epi8(bytes, Splat(value)); };
  __m128i marks =
      _mm_cmpeq_epi8(_mm_or_si128(bytes, Splat(kMarkPair.bit)), Splat(kMarkPair.joined));
  for (const char mark : kSingleMarks) marks = _mm_or_si128(marks, equal(mark));
  // Shifted so that the range's first byte is the lowest signed byte.
  const __m128i range = _mm_cmplt_epi8(_mm_sub_epi8(bytes, Splat(kMarkRangeFirst + 128)),
                                       Splat(-128 + kMarkRangeSize));
  marks = _mm_or_si128(marks, range);
  return {static_cast<unsigned>(_mm_movemask_epi8(equal(' '))),
          static_cast<unsigned>(_mm_movemask_epi8(marks))};
#else
  NameBytes found;
  for (unsigned index = 0; index < 16; ++index) {
    const auto code = static_cast<unsigned char>(at[index]);
    const unsigned isUpper = static_cast<unsigned>(code - 'A') < 26u ? 1u : 0u;
    lowered[index] = static_cast<char>(code + (isUpper << 5));
    found.blanks |= (code == ' ' ? 1u : 0u) << index;
    found.linkMarks |= (IsPageByte(at[index], kLinkMark) ? 1u : 0u) << index;
  }
  return found;
#endif
}

/// The bytes that a ByteMap marks.
enum class MappedBytes : unsigned char {
  kControl,  ///< 0-31: every byte that ends or changes a listing line is one of them
  kPage,     ///< the bytes the page changes in listing text (kChangedInText)
};

/// Where the bytes of one kind lie in a block of up to kSize bytes, one bit per byte, so that
/// finding the next of them costs a few operations whatever lies between.
class ByteMap {
 public:
  static constexpr std::size_t kSize = 512;

  /// Maps the `kind` bytes among the first `size` (at most kSize) of the kSize readable bytes
  /// at `bytes`.
  void Build(const char* bytes, std::size_t size, MappedBytes kind = MappedBytes::kControl) {
    size_ = size;
#if defined(DIRWEAVE_SCAN_SSE2)
    // Every block is mapped, each word built in a register; bytes past `size` are masked off.
    for (std::size_t word = 0; word < words_.size(); ++word) {
      std::uint64_t bits = 0;
      for (std::size_t block = 0; block < 4; ++block) {
        const __m128i at =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + word * 64 + block * 16));
        const __m128i marked = kind == MappedBytes::kControl ? ControlBytes(at) : PageBytes(at);
        const std::uint64_t mask = static_cast<unsigned>(_mm_movemask_epi8(marked));
        bits |= mask << (16 * block);
      }
      words_[word] = bits;
    }
#else
    words_.fill(0);
    const std::uint8_t ways = kind == MappedBytes::kControl ? kControlByte : kChangedInText;
    for (std::size_t at = 0; at < kSize; ++at) {
      const std::uint64_t mapped = IsPageByte(bytes[at], ways) ? 1 : 0;
      words_[at / 64] |= mapped << (at % 64);
    }
#endif
    for (std::size_t word = size / 64; word < words_.size(); ++word) {
      const std::size_t kept = word == size / 64 ? size % 64 : 0;
      words_[word] &= (std::uint64_t{1} << kept) - 1;
    }
  }

  /// The position of the first mapped byte at or after `from`, or the block size when there
  /// is none.
  std::size_t NextFrom(std::size_t from) const {
    if (from >= size_) return size_;
    std::size_t word = from / 64;
    std::uint64_t bits = words_[word] & (~std::uint64_t{0} << (from % 64));
    while (bits == 0) {
      if (++word == words_.size()) return size_;
      bits = words_[word];
    }
    return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
  }

 private:
#if defined(DIRWEAVE_SCAN_SSE2)
  /// Lanes of the control bytes, by IsControlByLanes.
  static __m128i ControlBytes(__m128i at) {
    using namespace byte_scan_detail;
    return _mm_cmpeq_epi8(_mm_min_epu8(at, Splat(kLastControl)), at);
  }
  /// Lanes of the bytes the page changes in listing text, by IsPageByteByLanes.
  static __m128i PageBytes(__m128i at) {
    using namespace byte_scan_detail;
    const __m128i outside =
        _mm_cmplt_epi8(_mm_add_epi8(at, Splat(kOutsideShift)), Splat(kOutsideBelow));
    const auto pair = [&](BytePair p) {
      return _mm_cmpeq_epi8(_mm_or_si128(at, Splat(p.bit)), Splat(p.joined));
    };
    return _mm_or_si128(outside, _mm_or_si128(pair(kMarkupPairs[0]), pair(kMarkupPairs[1])));
  }
#endif

  std::array<std::uint64_t, kSize / 64> words_{};
  std::size_t size_ = 0;
};

}  // namespace dirweave
