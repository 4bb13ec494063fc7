#pragma once

#include <string>
#include <string_view>

namespace dirweave {

/// What the bytes of a whole listing line hold, for the page writer.
enum class LineCharacters : unsigned char {
  kPlain,  ///< printable ASCII only, without & < > and the double quote: nothing to escape
  kCp437,  ///< anything else, read as code page 437
  kUtf8,   ///< well-formed UTF-8 holding at least one character beyond ASCII
};

/// One listing line cut into its fixed columns. The name is a text of its own; `size`, `date`
/// and `description` are views of the line's text, valid only as long as that text is. The
/// records that the listing reader hands on are therefore valid during the consumer's call.
struct ListingLine {
  std::string name;              ///< columns 1-12, A-Z lowered, then spaces trimmed at both ends
  std::string_view size;         ///< columns 14-21, as far as the line reaches
  std::string_view date;         ///< columns 24-31, as far as the line reaches
  std::string_view description;  ///< column 33 to the end of the line
  bool isEntry = false;          ///< name is not empty; a continuation line otherwise
  LineCharacters characters = LineCharacters::kCp437;  ///< what the whole line holds
};

/// What the bytes of the line `text` hold.
LineCharacters CharactersOf(std::string_view text);

/// Cuts the text of one line into its columns; the record views `text` (see ListingLine).
/// Cannot fail other than by running out of memory.
ListingLine ParseListingLine(std::string_view text);

/// Cuts the text of one line into the columns of `line`, replacing what it held and reusing
/// the name's storage, so that a reader can cut line after line without new allocations.
void ParseListingLine(std::string_view text, ListingLine& line);

}  // namespace dirweave
