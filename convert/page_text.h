// The forms in which texts reach the page: references, entities and percent-encoded links.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/byte_copy.h"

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

/// The first byte in [begin, end) that `rule` may change, or `end`. It may stop at a TAB, LF or
/// CR that the rule then copies as it is.
const char* NextSpecial(const char* begin, const char* end, PageTextRule rule);

/// True when `text` holds a byte that kListingText changes (one NextSpecial stops at).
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
