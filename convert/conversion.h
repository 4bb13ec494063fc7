// One conversion of a run, from the page's creation to the close of the page and the listing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/clock.h"
#include "convert/conversion_settings.h"
#include "convert/file_system.h"
#include "convert/html_page_writer.h"
#include "convert/listing_reader.h"

namespace dirweave {

/// The conversion of one run: the page writer and the listing reader over one file system,
/// the date text from one clock. Whatever ends a run, End closes what the conversion left open.
class Conversion {
 public:
  /// Writes the page through a buffer of `pageBufferCapacity` bytes (see PageBuffer).
  Conversion(FileSystem& files, Clock& clock,
             std::size_t pageBufferCapacity = HtmlPageWriter::kPageBufferCapacity);
  /// Runs End.
  ~Conversion();
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  /// Creates the page, writes its head and its table start with today's date text, counts the
  /// listing's lines, writes the row or continuation text of each, writes the foot and closes
  /// the page, then the listing. Returns the number of listing lines. A RunError or ProgramStop
  /// of any step passes through and leaves the rest to End.
  std::uint64_t Run(const ConversionSettings& settings);
  /// The one ending path: writes out and closes the page and closes the listing where they are
  /// still open, passing over whatever their close raises. Does nothing after a whole Run.
  void End() noexcept;

 private:
  Clock& clock_;
  HtmlPageWriter page_;
  ListingReader listing_;
};

}  // namespace dirweave
