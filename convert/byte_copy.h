// Copying short texts in a few moves of whole words instead of byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dirweave {

namespace byte_copy_detail {

/// Moves `Size` bytes, all read before any is written.
template <std::size_t Size>
inline void Move(char* out, const char* in) {
  char bytes[Size];
  std::memcpy(bytes, in, Size);
  std::memcpy(out, bytes, Size);
}

/// Copies `size` bytes, from Size to 2 * Size of them, as two moves of Size bytes that overlap
/// in the middle.
template <std::size_t Size>
inline void MoveEnds(char* out, const char* in, std::size_t size) {
  Move<Size>(out, in);
  Move<Size>(out + size - Size, in + size - Size);
}

/// Copies 1-3 bytes: the first, the middle and the last.
inline void MoveFew(char* out, const char* in, std::size_t size) {
  const char first = in[0];
  const char middle = in[size / 2];
  const char last = in[size - 1];
  out[0] = first;
  out[size / 2] = middle;
  out[size - 1] = last;
}

}  // namespace byte_copy_detail

/// Writes `text` unchanged at `out`; returns its end. Short texts are copied with a few
/// overlapping moves of whole words, all within [out, out + text.size()).
inline char* PutPlain(char* out, std::string_view text) {
  using namespace byte_copy_detail;
  const char* const in = text.data();
  const std::size_t size = text.size();
  if (size > 16) {
    if (size > 64) {
      std::memcpy(out, in, size);
    } else if (size > 32) {
      MoveEnds<32>(out, in, size);
    } else {
      MoveEnds<16>(out, in, size);
    }
  } else if (size >= 8) {
    MoveEnds<8>(out, in, size);
  } else if (size >= 4) {
    MoveEnds<4>(out, in, size);
  } else if (size != 0) {
    MoveFew(out, in, size);
  }
  return out + size;
}

}  // namespace dirweave
