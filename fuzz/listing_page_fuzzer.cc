// Fuzz target: arbitrary bytes as a listing, converted as a run converts it, over files held in
// memory. The page must be exactly the page these settings and
// this listing give: the fixed head, one row or continuation text per listing line with the
// listing's text escaped, the fixed foot, and ten line ends when the listing's text holds none.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conversion.h"
#include "convert/conversion_settings.h"
#include "convert/html_page_writer.h"
#include "convert/listing_line.h"
#include "convert/listing_reader.h"
#include "convert/testing/example_settings.h"
#include "convert/testing/fixed_clock.h"
#include "convert/testing/memory_file_system.h"
#include "errors/run_error.h"
#include "fuzz/listing_oracle.h"
#include "fuzz/require.h"

namespace dirweave::fuzz {
namespace {

constexpr char kListingName[] = "uploads.lst";
constexpr char kPageName[] = "uploads.htm";
constexpr char kDateText[] = "7th of March 2024";
constexpr std::size_t kLongestLine = 32767;
constexpr int kLineTooLong = 5;
constexpr int kOutOfTextMemory = 14;

constexpr char kRowStart[] = "<TR><TD ALIGN=LEFT VALIGN=TOP>";
constexpr char kCellRight[] = "</TD><TD ALIGN=RIGHT VALIGN=TOP>";
constexpr char kCellMiddle[] = "</TD><TD ALIGN=MIDDLE VALIGN=TOP>";
constexpr char kCellPlain[] = "</TD><TD>";
constexpr char kRowEnd[] = "</TD></TR>";
constexpr char kCrLf[] = "\r\n";

ConversionSettings Settings() { return test::ExampleSettings(kListingName, kPageName); }

std::string ExpectedHead(const ConversionSettings& s) {
  std::string head;
  head += std::string("<HTML>") + kCrLf;
  head += std::string("<HEAD>") + kCrLf;
  head += "<TITLE>" + s.pageTitle + "</TITLE>" + kCrLf;
  head += std::string("</HEAD>") + kCrLf;
  head += "<BODY BACKGROUND=\"" + s.backgroundPicture + "\">" + kCrLf;
  head += "<CENTER><TABLE BORDER=" + s.tableBorder + ">" + kCrLf;
  head += "<CAPTION ALIGN=top><H2><B>" + s.pageTitle +
          "<br><i><b><font SIZE=+1>(Last updated on the " + kDateText + ")</font>" +
          "</H2></B></I></CAPTION>" + kCrLf;
  head +=
      "<TR><TD ALIGN=MIDDLE><B><I> FILE NAME </TD><TD ALIGN=MIDDLE><B><I> SIZE </TD>"
      "<TD ALIGN=MIDDLE><B><I> DATE </TD><TD ALIGN=MIDDLE><B><I> DESCRIPTION </TD></TR>";
  head += kCrLf;
  head += std::string(kRowStart) + kCellRight + kCellMiddle + kCellPlain + kRowEnd + kCrLf;
  return head;
}

/// A field of `line` as the page shows it.
std::string Shown(const ListingLine& line, std::string_view field) {
  return Escaped(field, FieldIsUtf8(line, field));
}

std::string ExpectedRow(const ConversionSettings& s, const ListingLine& line) {
  if (!line.isEntry) return Shown(line, line.description);
  const std::string target = LinkTarget(line.name, FieldIsUtf8(line, line.name));
  return kRowStart + ("<a href=\"" + s.fileReference + target + "\">" + Shown(line, line.name)) +
         kCellRight + Shown(line, line.size) + kCellMiddle + Shown(line, line.date) + kCellPlain +
         Shown(line, line.description);
}

std::string ExpectedFoot(const ConversionSettings& s, const CreditSettings& c) {
  std::string foot = "</TABLE></CENTER>";
  foot += "<p><b><i>Go back to <a HREF=\"" + s.backReference + "\">" + s.backName +
          "</a></i></b>&nbsp;</p>";
  foot += "<div align=center><p>";
  foot += "<hr width=\"100%\"><b><i><a HREF=\"" + c.homePageAddress + "\">DIRWEAVE</a></i></b>";
  foot +=
      "<b><i>Version " + s.versionText + " <a HREF=\"" + c.contactAddress + "\">" + c.contactName;
  foot += "<br></a>Visit out home pages at <a HREF=\"" + c.siteAddress + "\">" + c.siteText + kCrLf;
  foot += "</a></i></b>";
  foot += "<hr width=\"100%\"></p></div>";
  foot += "<div align=center><p></p></div>";
  return foot;
}

std::size_t CountCrLf(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = text.find(kCrLf); at != std::string_view::npos;
       at = text.find(kCrLf, at + 1)) {
    ++count;
  }
  return count;
}

bool SameLine(const ListingLine& a, const ListingLine& b) {
  return a.name == b.name && a.size == b.size && a.date == b.date &&
         a.description == b.description && a.isEntry == b.isEntry && a.characters == b.characters;
}

void ReportDifference(const std::string& page, const std::string& expected) {
  std::size_t at = 0;
  while (at < page.size() && at < expected.size() && page[at] == expected[at]) ++at;
  std::fprintf(stderr, "page of %zu bytes, expected %zu; first difference at byte %zu\n",
               page.size(), expected.size(), at);
}

/// Every read asked for 512 bytes, and none came after the end of the listing was reported.
void RequireWholeRequests(const test::MemoryFileSystem& files) {
  Require(std::all_of(files.readRequests.begin(), files.readRequests.end(),
                      [](std::size_t size) { return size == ListingReader::kRequestSize; }),
          "the listing is read in requests of other than 512 bytes");
  Require(files.readsAfterEnd == 0, "read again after the end of the listing was reported");
}

/// Reads `listing` with a reader of its own, apart from the conversion, and requires every line
/// the row pass hands on to be cut into the columns of `lines`.
void RequireColumns(const std::string& listing, const std::vector<std::string>& lines) {
  test::MemoryFileSystem files;
  files.files[kListingName] = listing;
  ListingReader reader(files);
  const std::uint64_t lineCount = reader.CountPass(kListingName);
  Require(lineCount == lines.size(), "the count pass found a wrong number of lines");
  Require(!reader.IsOpen(), "the count pass left the listing open");
  std::size_t delivered = 0;
  reader.RowPass(kListingName, lineCount, [&](const ListingLine& line) {
    Require(delivered < lines.size(), "the row pass handed on more lines than counted");
    Require(SameLine(line, ExpectedColumns(lines[delivered])),
            "a listing line was cut into the wrong columns");
    ++delivered;
  });
  Require(delivered == lines.size(), "the row pass handed on fewer lines than counted");
  reader.CloseListing();
}

/// Converts `listing` with reads of at most `largestRead` bytes (0: no cap) through a page
/// buffer of `bufferCapacity` bytes and returns the page, or nothing when the conversion
/// stopped with an allowed RunError.
bool Convert(const std::string& listing, std::size_t largestRead, std::size_t bufferCapacity,
             std::string& page) {
  const ConversionSettings settings = Settings();
  const std::vector<std::string> lines = ExpectedLines(listing);
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());

  test::MemoryFileSystem files;
  if (largestRead != 0) files.largestRead = largestRead;
  files.files[kListingName] = listing;
  test::FixedClock clock;
  {
    Conversion conversion(files, clock, bufferCapacity);
    try {
      const std::uint64_t lineCount = conversion.Run(settings);
      Require(lineCount == lines.size(), "the conversion counted a wrong number of lines");
    } catch (const RunError& error) {
      Require(error.number() == kOutOfTextMemory ||
                  (error.number() == kLineTooLong && longest > kLongestLine),
              "the conversion raised a RunError it has no reason for");
      conversion.End();
      Require(files.openFiles == 0, "a file stayed open after a RunError");
      RequireWholeRequests(files);
      return false;
    }
    Require(files.openFiles == 0, "a file stayed open after the conversion");
  }
  RequireColumns(listing, lines);
  Require(longest <= kLongestLine, "a line longer than 32767 bytes was read without error 5");
  Require(files.openFiles == 0, "a file stayed open after the conversion");
  RequireWholeRequests(files);
  Require(files.readOpens == 2, "the listing was not opened exactly twice");
  Require(files.files[kListingName] == listing, "the listing was changed");
  Require(files.files.count(kPageName) == 1, "no page was written");
  page = files.files[kPageName];

  const std::string head = ExpectedHead(settings);
  const std::string foot = ExpectedFoot(settings, BuiltInCredits());
  std::string body;
  for (const std::string& line : lines) body += ExpectedRow(settings, ExpectedColumns(line));
  const std::string expected = head + body + foot;
  Require(page.size() >= head.size() && page.compare(0, head.size(), head) == 0,
          "the page does not start with its fixed head");
  Require(
      page.size() >= foot.size() && page.compare(page.size() - foot.size(), foot.size(), foot) == 0,
      "the page does not end with its fixed foot");
  if (CountCrLf(body) == 0) {
    Require(CountCrLf(page) == 10, "the page does not have exactly ten CR LF line ends");
  }
  if (page != expected) ReportDifference(page, expected);
  Require(page == expected, "the page differs from the page this listing gives");
  return true;
}

}  // namespace
}  // namespace dirweave::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using dirweave::fuzz::Convert;
  using dirweave::fuzz::Require;
  const std::string listing(reinterpret_cast<const char*>(data), size);
  std::string whole;
  const bool converted = Convert(listing, 0, dirweave::HtmlPageWriter::kPageBufferCapacity, whole);
  // Short reads must not change anything: the reader may only stop at a read that gives none.
  // A small page buffer writes out many blocks, so that texts and references meet its end.
  std::string pieces;
  const bool convertedInPieces = Convert(listing, 1 + size % 61, 1 + size % 97, pieces);
  Require(converted == convertedInPieces && whole == pieces,
          "reads of fewer bytes and a smaller page buffer gave another page");
  return 0;
}
