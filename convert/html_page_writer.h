// The HTML page writer: the page of one conversion, write by write.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "convert/conversion_settings.h"
#include "convert/file_system.h"
#include "convert/listing_line.h"

namespace dirweave {

class PageBuffer;

/// The five texts of the page's credit block, the same for every page of one build.
struct CreditSettings {
  std::string homePageAddress;
  std::string contactAddress;
  std::string contactName;
  std::string siteAddress;
  std::string siteText;
};

/// The credit settings this program was built with.
CreditSettings BuiltInCredits();

/// Writes the HTML page write by write, through an output buffer that reaches the file when it
/// is full and at ClosePage. The page is pure ASCII: the operator's answers keep their markup,
/// the texts of the listing are escaped (& < > and the double quote), and in both every
/// character beyond printable ASCII is a numeric reference (see PageTextRule); the file name in
/// each link target is percent-encoded where a URL path needs it. Lines end in CR LF: one after
/// each head line and table start line, one in the foot, nowhere else.
class HtmlPageWriter {
 public:
  /// The page buffer's usual capacity, 256 KiB: the file takes fewer, larger writes.
  static constexpr std::size_t kPageBufferCapacity = 256 * 1024;

  /// Writes pages through a buffer of `bufferCapacity` bytes (see PageBuffer).
  explicit HtmlPageWriter(FileSystem& files, std::size_t bufferCapacity = kPageBufferCapacity);
  /// Writes out and closes a page that is still open; whatever that raises (a stop included)
  /// is passed over.
  ~HtmlPageWriter();
  HtmlPageWriter(const HtmlPageWriter&) = delete;
  HtmlPageWriter& operator=(const HtmlPageWriter&) = delete;

  /// Creates the page file or empties it, after closing a page still open. RunError as the
  /// file system refuses (75 when it is the listing itself, which is then left untouched).
  void OpenPage(const std::string& outputFileName, const std::string& inputFileName);
  /// The five head lines. RunError 52 when no page is open; write failures as raised.
  void WriteHead(const ConversionSettings& settings);
  /// Table start, caption with the date text, column header row and the empty first row.
  /// Keeps the settings' fileReference for the rows. RunError as for WriteHead.
  void WriteTableStart(const ConversionSettings& settings, std::string_view dateText);
  /// One entry row, linked with the fileReference of WriteTableStart, or the continuation text
  /// of the description before. RunError as for WriteHead.
  void WriteListingLine(const ListingLine& line);
  /// Table end, back link and credit block. RunError as for WriteHead.
  void WriteFoot(const ConversionSettings& settings, const CreditSettings& credits);
  /// Writes out what is buffered and closes the page; the page is closed afterwards even when
  /// this raises a RunError. Does nothing when no page is open.
  void ClosePage();
  /// True between OpenPage and ClosePage.
  bool IsOpen() const;

 private:
  /// The open page; RunError 52 when there is none.
  PageBuffer& Page();

  FileSystem& files_;
  std::unique_ptr<PageBuffer> output_;
  std::size_t bufferCapacity_;
  std::string fileReference_;  ///< the fileReference of WriteTableStart, as the page shows it
};

}  // namespace dirweave
