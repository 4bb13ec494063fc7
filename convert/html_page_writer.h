#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "convert/conversion_settings.h"
#include "convert/file_system.h"
#include "convert/listing_line.h"

namespace dirweave {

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

/// Writes the HTML page write by write, through an output buffer.
class HtmlPageWriter {
 public:
  explicit HtmlPageWriter(FileSystem& files);
  ~HtmlPageWriter();

  /// Creates the page file or empties it. RunError 75 when it is the listing itself.
  void OpenPage(const std::string& outputFileName, const std::string& inputFileName);
  /// The five head lines.
  void WriteHead(const ConversionSettings& settings);
  /// Table start, caption with the date text, column header row and the empty first row.
  void WriteTableStart(const ConversionSettings& settings, std::string_view dateText);
  /// One entry row, or the continuation text of the description before.
  void WriteListingLine(const ListingLine& line);
  /// Table end, back link and credit block.
  void WriteFoot(const ConversionSettings& settings, const CreditSettings& credits);
  /// Writes out what is buffered and closes the page; the page is closed afterwards even when
  /// this raises a RunError. Does nothing when no page is open.
  void ClosePage();
  bool IsOpen() const;

 private:
  class Output;
  FileSystem& files_;
  std::unique_ptr<Output> output_;
};

}  // namespace dirweave
