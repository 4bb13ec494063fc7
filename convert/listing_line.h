// A listing line cut into its fixed columns, and the cutting.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string_view>

#include "convert/slack_buffer.h"

namespace dirweave {

/// What the bytes of a whole listing line hold, for the page writer.
enum class LineCharacters : unsigned char {
  kPlain,  ///< printable ASCII only, without & < > and the double quote, and a name without
           ///< the blank and the marks a link target encodes: every field goes as it is
  kCp437,  ///< anything else, read as code page 437
  kUtf8,   ///< well-formed UTF-8 holding at least one character beyond ASCII
};

/// The file name of a listing line: at most twelve bytes, held in the record itself.
class ListingName {
 public:
  static constexpr std::size_t kLongest = 12;
  /// The bytes held, readable from data() on whatever the size.
  static constexpr std::size_t kHeld = 16;

  ListingName() = default;
  /// The first kLongest bytes of `text`.
  ListingName(std::string_view text) { Assign(text); }
  ListingName(const char* text) : ListingName(std::string_view(text)) {}

  /// Takes the first kLongest bytes of `text`.
  void Assign(std::string_view text) {
    size_ = static_cast<std::uint8_t>(std::min(text.size(), kLongest));
    if (size_ != 0) std::memcpy(bytes_, text.data(), size_);
  }
  /// Takes `size` (at most kLongest) bytes from the kHeld readable bytes at `bytes`, all of
  /// them copied in one move.
  void AssignWhole(const char* bytes, std::size_t size) {
    std::memcpy(bytes_, bytes, sizeof bytes_);
    size_ = static_cast<std::uint8_t>(size);
  }
  void clear() { size_ = 0; }

  std::string_view View() const { return {bytes_, size_}; }
  operator std::string_view() const { return View(); }
  const char* data() const { return bytes_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  friend bool operator==(const ListingName& a, const ListingName& b) {
    return a.View() == b.View();
  }
  friend bool operator==(const ListingName& name, std::string_view text) {
    return name.View() == text;
  }
  friend bool operator==(const ListingName& name, const char* text) {
    return name.View() == std::string_view(text);
  }
  friend std::ostream& operator<<(std::ostream& out, const ListingName& name) {
    return out << name.View();
  }

 private:
  char bytes_[kHeld] = {};
  std::uint8_t size_ = 0;
};

/// Which fields of a listing line reach the page as they are: they hold printable ASCII only,
/// without & < > and the double quote.
struct PlainFields {
  bool name = false;         ///< as the link text
  bool link = false;         ///< as the link target too: no blank or mark a link encodes
  bool size = false;         ///< the size field
  bool date = false;         ///< the date field
  bool description = false;  ///< the description
};

/// One listing line cut into its fixed columns. The name is held in the record; `size`, `date`
/// and `description` are views of exactly their bytes of the line's text, valid only as long as
/// that text is. The records that the listing reader hands on are therefore valid during the
/// consumer's call.
struct ListingLine {
  ListingName name;       ///< columns 1-12, A-Z lowered, then spaces trimmed at both ends
  std::string_view size;  ///< columns 14-21, as far as the line reaches
  std::string_view date;  ///< columns 24-31, as far as the line reaches
  /// Column 33 to the end of the line; ends where it ends, with the slack of the line's text.
  SlackText description;
  bool isEntry = false;  ///< name is not empty; a continuation line otherwise
  LineCharacters characters = LineCharacters::kCp437;  ///< what the whole line holds
  PlainFields plain{};  ///< the fields that go to the page as they are; all when kPlain
};

/// What the bytes of the line `text` hold, apart from its name's place in a link: kPlain for
/// printable ASCII without & < > and the double quote.
LineCharacters CharactersOf(std::string_view text);

/// Cuts the text of one line into its columns; the record views `text` (see ListingLine).
/// Cannot fail.
ListingLine ParseListingLine(std::string_view text);

/// Cuts the text of one line into the columns of `line`, replacing what it held.
void ParseListingLine(std::string_view text, ListingLine& line);

/// As ParseListingLine, for a text whose first `plainBytes` bytes (at most all of them) are
/// known to be printable ASCII other than & < > and the double quote, with the byte after them,
/// if any, not: the scan that found the line's end told them. The description keeps the
/// text's slack.
void ParseListingLine(SlackText text, std::size_t plainBytes, ListingLine& line);

/// CharactersOf for a text whose first `plainBytes` bytes are known as in ParseListingLine.
LineCharacters CharactersOf(std::string_view text, std::size_t plainBytes);

}  // namespace dirweave
