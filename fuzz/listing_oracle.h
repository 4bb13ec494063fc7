// A second, plain reading of a listing, to check the reader and the writer against.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "convert/listing_line.h"

namespace dirweave::fuzz {

/// A second, deliberately plain reading of a listing, to check the real reader against: the
/// text lines of `bytes` by the listing's line rules (CR ends a line and takes an LF right
/// after it along; an LF is text, and so is a CR right after it; NUL is dropped; byte 26 or
/// the end of the bytes ends the data).
std::vector<std::string> ExpectedLines(std::string_view bytes);

/// The columns of one line: name 1-12 lowered and trimmed of spaces, size 14-21, date 24-31,
/// description from 33; and what the whole line holds.
ListingLine ExpectedColumns(std::string_view text);

/// True when `text` is well-formed UTF-8.
bool WellFormedUtf8(std::string_view text);

/// Whether a field of `line` is read as UTF-8: the line is UTF-8 and the field still is.
bool FieldIsUtf8(const ListingLine& line, std::string_view field);

/// Listing text as the page shows it: & < > and the double quote as entities, TAB, LF and CR
/// as they are, every other byte below 32 or from 127 on as the reference of its code page 437
/// character, or, in UTF-8 text, each character beyond ASCII as the reference of its code point.
std::string Escaped(std::string_view text, bool utf8);

/// A file name as link target: & as &amp;, the bytes a URL path cannot hold percent-encoded,
/// each character beyond ASCII as its percent-encoded UTF-8.
std::string LinkTarget(std::string_view name, bool utf8);

}  // namespace dirweave::fuzz
