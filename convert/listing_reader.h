// The listing reader: the listing's text lines, counted and then cut into columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "convert/file_system.h"
#include "convert/listing_line.h"
#include "convert/slack_buffer.h"

namespace dirweave {

/// Reads a file listing as text lines: CR ends a line (with an LF right after it), an LF is
/// text and makes a CR right after it text too, NUL is dropped, byte 26 ends the data. Reads
/// the file in requests of 512 bytes and asks it for each byte once per pass. Memory use does
/// not grow with the listing: only the line in hand is kept.
class ListingReader {
 public:
  /// Every request to the listing file is for this many bytes.
  static constexpr std::size_t kRequestSize = 512;
  /// The longest text line; a longer one raises RunError 5.
  static constexpr std::size_t kLongestLine = 32767;

  explicit ListingReader(FileSystem& files);
  /// Closes a listing that is still open; whatever the close raises (a stop included) is
  /// passed over.
  ~ListingReader();
  ListingReader(const ListingReader&) = delete;
  ListingReader& operator=(const ListingReader&) = delete;

  /// Reads the whole listing once and returns how many text lines it holds; closes it again.
  /// RunError as for OpenListing, AtEnd and ReadTextLine.
  std::uint64_t CountPass(const std::string& inputFileName);
  /// Opens the listing again and hands exactly `lineCount` lines, cut into columns, to
  /// `consumer`, each before the next is read. The record and its texts are valid only during
  /// the call: the reader reuses them for the next line. RunError 62 when the listing has
  /// become shorter; what the consumer raises passes through. Leaves the listing open.
  /// The consumer is called directly, as any callable taking a `const ListingLine&`.
  template <typename Consumer>
  void RowPass(const std::string& inputFileName, std::uint64_t lineCount, Consumer&& consumer) {
    OpenListing(inputFileName);
    for (std::uint64_t lineNumber = 1; lineNumber <= lineCount; ++lineNumber) {
      const SlackText text = NextLine();
      ParseListingLine(text, plainBytes_, rowLine_);
      consumer(static_cast<const ListingLine&>(rowLine_));
    }
  }

  /// Opens the listing for reading from its first byte, with an empty buffer; closes one that
  /// was open before. RunError as the file system refuses the name (52, 53, 64, 70, 75, 76).
  void OpenListing(const std::string& inputFileName);
  /// True when no byte is left in the data. Takes no byte: the one looked at stays for the
  /// next read. RunError 52 when no listing is open; read failures as the file raises them.
  bool AtEnd();
  /// Reads one text line into `line`, without its line end. RunError 62 when no byte is left
  /// in the data, 5 when the line is longer than kLongestLine, 14 when it does not fit into
  /// memory, 52 when no listing is open; read failures as the file raises them.
  void ReadTextLine(std::string& line);
  /// Reads one text line as ReadTextLine does and returns its text, which stays valid until the
  /// next read: a line that lies whole in the buffer, with nothing to drop, is not copied. The
  /// text has the slack of the buffer that holds it. Tells in PlainBytes how much of its start
  /// the page shows as it is.
  SlackText NextLine();
  /// How many bytes at the start of the line NextLine read last are printable ASCII other than
  /// & < > and the double quote (see ParseListingLine).
  std::size_t PlainBytes() const { return plainBytes_; }
  /// Closes the listing if it is open; does nothing otherwise. The listing counts as closed
  /// afterwards even when the close raises (RunError as the file raises it).
  void CloseListing();
  /// True between OpenListing and CloseListing.
  bool IsOpen() const;

 private:
  struct OpenListingState;
  /// The open listing; RunError 52 when there is none.
  OpenListingState& Listing();
  /// NextLine for a line whose first byte that the page changes, `special` inside the buffer,
  /// is no CR that ends it there.
  SlackText LineWithSpecial(std::size_t special);
  /// NextLine for a line whose bytes up to the end of the buffer the page shows as they are.
  SlackText CrossingLine();
  /// The line in hand, read on by the slow path, whose first `plainBytes_` bytes are known
  /// plain: finds how far its plain start reaches.
  SlackText CollectedLine();

  FileSystem& files_;
  std::unique_ptr<OpenListingState> open_;
  SlackBuffer lineText_;        ///< the line in hand of a pass, reused from line to line
  ListingLine rowLine_;         ///< the record of the row pass, reused from line to line
  std::size_t plainBytes_ = 0;  ///< see PlainBytes
};

}  // namespace dirweave
