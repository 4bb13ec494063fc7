#pragma once

#include <string>
#include <string_view>

namespace dirweave {

/// One listing line cut into its fixed columns.
struct ListingLine {
  std::string name;         ///< columns 1-12, A-Z lowered, then spaces trimmed at both ends
  std::string size;         ///< columns 14-21, as far as the line reaches
  std::string date;         ///< columns 24-31, as far as the line reaches
  std::string description;  ///< column 33 to the end of the line
  bool isEntry = false;     ///< name is not empty; a continuation line otherwise
};

/// Cuts the text of one line into its columns. Cannot fail.
ListingLine ParseListingLine(std::string_view text);

/// Cuts the text of one line into the columns of `line`, replacing what it held and reusing
/// its storage, so that a reader can cut line after line without new allocations. Cannot fail
/// other than by running out of memory.
void ParseListingLine(std::string_view text, ListingLine& line);

}  // namespace dirweave
