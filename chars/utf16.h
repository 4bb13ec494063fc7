#pragma once

// The halves of UTF-16 surrogate pairs.

namespace dirweave {

/// True for the first half of a surrogate pair (D800-DBFF).
constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

/// True for the second half of a surrogate pair (DC00-DFFF).
constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

/// The character (U+10000-U+10FFFF) that the pair `high`, `low` stands for.
constexpr char32_t CharacterOfSurrogates(char16_t high, char16_t low) {
  return 0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{low} - 0xDC00);
}

}  // namespace dirweave
