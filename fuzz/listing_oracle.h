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
/// description from 33.
ListingLine ExpectedColumns(std::string_view text);

/// Listing text as the page shows it: & < > and the double quote as character references.
std::string Escaped(std::string_view text);

}  // namespace dirweave::fuzz
