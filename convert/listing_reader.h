#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "convert/file_system.h"
#include "convert/listing_line.h"

namespace dirweave {

/// Reads a file listing as text lines: CR ends a line (with an LF right after it), NUL is
/// dropped, byte 26 ends the data. Reads the file in requests of 512 bytes.
class ListingReader {
 public:
  explicit ListingReader(FileSystem& files);
  ~ListingReader();

  /// Reads the whole listing once and returns how many text lines it holds; closes it again.
  std::uint64_t CountPass(const std::string& inputFileName);
  /// Opens the listing again and hands exactly `lineCount` lines, cut into columns, to
  /// `consumer`, each before the next is read. RunError 62 when the listing has become
  /// shorter. Leaves the listing open.
  void RowPass(const std::string& inputFileName, std::uint64_t lineCount,
               const std::function<void(const ListingLine&)>& consumer);

  /// Opens the listing for reading from its first byte. RunError on refusal.
  void OpenListing(const std::string& inputFileName);
  /// True when no byte is left in the data.
  bool AtEnd();
  /// Reads one text line into `line`. RunError 62 when no byte is left in the data.
  void ReadTextLine(std::string& line);
  /// Closes the listing if it is open. RunError 75 when the system's close fails.
  void CloseListing();
  bool IsOpen() const;

 private:
  struct OpenListingState;
  FileSystem& files_;
  std::unique_ptr<OpenListingState> open_;
};

}  // namespace dirweave
