#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace dirweave {

/// How the bytes of one text of the listing stand for characters.
enum class TextCharset : std::uint8_t {
  kCp437,  ///< each byte is one code page 437 character
  kUtf8,   ///< well-formed UTF-8 (IsWellFormedUtf8): bytes 128-255 come as whole characters
};

/// The ways a text reaches the page. The page stays pure ASCII: every character beyond printable
/// ASCII is written as a reference, and every byte a rule leaves alone is copied as it is.
enum class PageTextRule : std::uint8_t {
  /// The operator's answers: their markup passes; each byte 128-255, each byte 1-31 other than
  /// TAB, LF and CR, and 127 become the numeric reference of their code page 437 character.
  kAnswer,
  /// Listing text: as kAnswer, and & < > " become &amp; &lt; &gt; &quot;. In UTF-8 text the
  /// characters beyond ASCII become references of their own code points.
  kListingText,
  /// A file name as link target: control bytes, the blank and " # % < > ? \ ^ ` { | } are
  /// percent-encoded, each character beyond ASCII as its UTF-8 bytes; & becomes &amp;.
  kLinkTarget,
};

/// The most bytes that one byte of text can become by `rule`: "&#9552;" for one code page 437
/// byte, or "%E2%95%90" for one in a link.
constexpr std::size_t LongestForm(PageTextRule rule) {
  return rule == PageTextRule::kLinkTarget ? 9 : 7;
}
/// The room that PutPageText may take for `textBytes` bytes of text by `rule`.
constexpr std::size_t PageTextRoom(std::size_t textBytes, PageTextRule rule) {
  return LongestForm(rule) * textBytes + 16;
}

namespace detail {

/// Moves sixteen bytes, all read before any is written.
inline void Move16(char* out, const char* in) {
  char bytes[16];
  std::memcpy(bytes, in, sizeof bytes);
  std::memcpy(out, bytes, sizeof bytes);
}

/// Moves thirty-two bytes, all read before any is written.
inline void Move32(char* out, const char* in) {
  char bytes[32];
  std::memcpy(bytes, in, sizeof bytes);
  std::memcpy(out, bytes, sizeof bytes);
}

}  // namespace detail

/// Writes `text` unchanged at `out`; returns its end. Short texts are copied with a few
/// overlapping moves of whole words, all within [out, out + text.size()).
inline char* PutPlain(char* out, std::string_view text) {
  const char* const in = text.data();
  const std::size_t size = text.size();
  if (size > 16) {
    if (size > 64) {
      std::memcpy(out, in, size);
    } else if (size > 32) {
      detail::Move32(out, in);
      detail::Move32(out + size - 32, in + size - 32);
    } else {
      detail::Move16(out, in);
      detail::Move16(out + size - 16, in + size - 16);
    }
  } else if (size >= 8) {
    std::uint64_t head;
    std::uint64_t tail;
    std::memcpy(&head, in, 8);
    std::memcpy(&tail, in + size - 8, 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + size - 8, &tail, 8);
  } else if (size >= 4) {
    std::uint32_t head;
    std::uint32_t tail;
    std::memcpy(&head, in, 4);
    std::memcpy(&tail, in + size - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + size - 4, &tail, 4);
  } else if (size != 0) {
    const char first = in[0];
    const char middle = in[size / 2];
    const char last = in[size - 1];
    out[0] = first;
    out[size / 2] = middle;
    out[size - 1] = last;
  }
  return out + size;
}

/// The first byte in [begin, end) that `rule` may change, or `end`. It may stop at a TAB, LF or
/// CR that the rule then copies as it is.
const char* NextSpecial(const char* begin, const char* end, PageTextRule rule);

/// True when `text` holds a byte that kListingText changes (one NextSpecial stops at); a scan
/// that only answers yes or no, cheaper than finding where.
bool HoldsSpecialText(std::string_view text);

/// Writes at `out` the form by `rule` of the character that starts at `at`, a byte that
/// NextSpecial stopped at, and moves `at` past it; returns the end of what was written, at most
/// LongestForm(rule) bytes for each byte taken.
char* PutSpecial(char* out, const char*& at, PageTextRule rule, TextCharset charset);

/// Writes `text` by `rule` at `out`, which must have PageTextRoom(text.size(), rule) bytes;
/// returns the end of what was written.
char* PutPageText(char* out, std::string_view text, PageTextRule rule, TextCharset charset);

/// `text` by `rule` as a text of its own.
std::string PageText(std::string_view text, PageTextRule rule,
                     TextCharset charset = TextCharset::kCp437);

}  // namespace dirweave
