// Whether an existing page is the listing, on Windows' files.
#pragma once

#include <string>

namespace dirweave {

/// True when the existing disk files `page` and `listing` are alike as LooksLikeTheListing
/// tells from their sizes and first blocks: the listing reached under a name whose volume and
/// file index are not its own (a mirror, another share of it). Both are read through opens
/// shared for everything; a file that cannot be opened or read, or is no disk file, is not
/// the listing.
bool PageLooksLikeTheListing(const std::string& page, const std::string& listing);

}  // namespace dirweave
