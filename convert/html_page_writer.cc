#include "convert/html_page_writer.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "convert/page_buffer.h"
#include "errors/error_numbers.h"
#include "errors/run_error.h"

namespace dirweave {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kQuote[] = "\"";
constexpr char kRowStart[] = "<TR><TD ALIGN=LEFT VALIGN=TOP>";
constexpr char kCellRight[] = "</TD><TD ALIGN=RIGHT VALIGN=TOP>";
constexpr char kCellMiddle[] = "</TD><TD ALIGN=MIDDLE VALIGN=TOP>";
constexpr char kCellPlain[] = "</TD><TD>";
constexpr char kRowEnd[] = "</TD></TR>";
constexpr char kTableEnd[] = "</TABLE></CENTER>";
constexpr std::string_view kColumnHeaders =
    "<TR><TD ALIGN=MIDDLE><B><I> FILE NAME </TD><TD ALIGN=MIDDLE><B><I> SIZE </TD>"
    "<TD ALIGN=MIDDLE><B><I> DATE </TD><TD ALIGN=MIDDLE><B><I> DESCRIPTION </TD></TR>";
constexpr std::string_view kFullWidthRule = "<hr width=\"100%\">";

/// Fixed text joined from several pieces when the program is built, so that an entry row,
/// written once per listing line, copies each run of fixed text at once.
template <std::size_t Size>
struct JoinedText {
  std::array<char, Size> bytes{};
  constexpr std::string_view View() const { return {bytes.data(), Size}; }
};

template <std::size_t... Sizes>
constexpr auto Join(const char (&... pieces)[Sizes]) {
  JoinedText<((Sizes - 1) + ...)> joined;
  std::size_t at = 0;
  ((std::copy_n(pieces, Sizes - 1, joined.bytes.begin() + static_cast<std::ptrdiff_t>(at)),
    at += Sizes - 1),
   ...);
  return joined;
}

constexpr auto kEntryStart = Join(kRowStart, "<a href=", kQuote);
constexpr char kLinkTextEnd[] = "\">";
/// The fixed bytes of an entry row after the link start.
constexpr std::size_t kEntryFixedBytes =
    sizeof kLinkTextEnd + sizeof kCellRight + sizeof kCellMiddle + sizeof kCellPlain - 4;

/// Writes the pieces one after the other, unchanged.
void Write(PageBuffer& page, std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) page.Append(piece);
}

/// Writes the pieces, then a line end.
void WriteLine(PageBuffer& page, std::initializer_list<std::string_view> pieces) {
  Write(page, pieces);
  page.Append(kLineEnd);
}

}  // namespace

HtmlPageWriter::HtmlPageWriter(FileSystem& files)
    : files_(files), entryStart_(kEntryStart.View()) {}

HtmlPageWriter::~HtmlPageWriter() {
  try {
    ClosePage();
  } catch (const RunError&) {
  }
}

void HtmlPageWriter::OpenPage(const std::string& outputFileName, const std::string& inputFileName) {
  ClosePage();
  output_ = std::make_unique<PageBuffer>(files_.CreateForWriting(outputFileName, inputFileName));
}

void HtmlPageWriter::WriteHead(const ConversionSettings& settings) {
  PageBuffer& page = Page();
  WriteLine(page, {"<HTML>"});
  WriteLine(page, {"<HEAD>"});
  WriteLine(page, {"<TITLE>", settings.pageTitle, "</TITLE>"});
  WriteLine(page, {"</HEAD>"});
  WriteLine(page, {"<BODY BACKGROUND=", kQuote, settings.backgroundPicture, kQuote, ">"});
}

void HtmlPageWriter::WriteTableStart(const ConversionSettings& settings,
                                     std::string_view dateText) {
  PageBuffer& page = Page();
  fileReference_ = settings.fileReference;
  entryStart_ = std::string(kEntryStart.View()) + fileReference_;
  WriteLine(page, {"<CENTER><TABLE BORDER=", settings.tableBorder, ">"});
  WriteLine(page, {"<CAPTION ALIGN=top><H2><B>", settings.pageTitle,
                   "<br><i><b><font SIZE=+1>(Last updated on the ", dateText, ")", "</font>",
                   "</H2></B></I></CAPTION>"});
  WriteLine(page, {kColumnHeaders});
  WriteLine(page, {kRowStart, kCellRight, kCellMiddle, kCellPlain, kRowEnd});
}

void HtmlPageWriter::WriteListingLine(const ListingLine& line) {
  PageBuffer& page = Page();
  if (line.isEntry) {
    if (WriteEntryDirectly(page, line)) return;
    // The link and the cells are left open: the next row or the table end follows directly,
    // and continuation texts join the description cell.
    page.Append(entryStart_);
    page.AppendEscaped(line.name);
    page.Append(kLinkTextEnd);
    page.AppendEscaped(line.name);
    page.Append(kCellRight);
    page.AppendEscaped(line.size);
    page.Append(kCellMiddle);
    page.AppendEscaped(line.date);
    page.Append(kCellPlain);
  }
  page.AppendEscaped(line.description);
}

bool HtmlPageWriter::WriteEntryDirectly(PageBuffer& page, const ListingLine& line) const {
  const std::size_t textBytes =
      2 * line.name.size() + line.size.size() + line.date.size() + line.description.size();
  if (textBytes >= PageBuffer::kLongestDirectText) return false;
  char* out = page.Room(entryStart_.size() + kEntryFixedBytes + PageBuffer::EscapedRoom(textBytes));
  if (out == nullptr) return false;
  // The same pieces as WriteListingLine's, in the same order, with one check for room.
  out = PageBuffer::PutText(out, entryStart_);
  if (PageBuffer::IsPlain(line.name)) {
    out = PageBuffer::PutText(out, line.name);
    out = PageBuffer::PutFixed(out, kLinkTextEnd);
    out = PageBuffer::PutText(out, line.name);
  } else {
    out = PageBuffer::PutEscaped(out, line.name);
    out = PageBuffer::PutFixed(out, kLinkTextEnd);
    out = PageBuffer::PutEscaped(out, line.name);
  }
  out = PageBuffer::PutFixed(out, kCellRight);
  out = PageBuffer::PutEscaped(out, line.size);
  out = PageBuffer::PutFixed(out, kCellMiddle);
  out = PageBuffer::PutEscaped(out, line.date);
  out = PageBuffer::PutFixed(out, kCellPlain);
  out = PageBuffer::PutEscaped(out, line.description);
  page.Commit(out);
  return true;
}

void HtmlPageWriter::WriteFoot(const ConversionSettings& settings, const CreditSettings& credits) {
  PageBuffer& page = Page();
  Write(page, {kTableEnd});
  Write(page, {"<p><b><i>Go back to <a HREF=", kQuote, settings.backReference, kQuote, ">",
               settings.backName, "</a></i></b>&nbsp;</p>"});
  Write(page, {"<div align=center><p>"});
  Write(page, {kFullWidthRule, "<b><i><a HREF=", kQuote, credits.homePageAddress, kQuote,
               ">DIRWEAVE</a></i></b>"});
  Write(page, {"<b><i>Version ", settings.versionText, " <a HREF=", kQuote, credits.contactAddress,
               kQuote, ">", credits.contactName});
  WriteLine(page, {"<br></a>Visit out home pages at <a HREF=", kQuote, credits.siteAddress, kQuote,
                   ">", credits.siteText});
  Write(page, {"</a></i></b>"});
  Write(page, {kFullWidthRule, "</p></div>"});
  Write(page, {"<div align=center><p></p></div>"});
}

void HtmlPageWriter::ClosePage() {
  if (!output_) return;
  const std::unique_ptr<PageBuffer> page = std::move(output_);
  page->Close();
}

bool HtmlPageWriter::IsOpen() const { return output_ != nullptr; }

PageBuffer& HtmlPageWriter::Page() {
  if (!output_) throw RunError(error_number::kBadFileNameOrNumber);
  return *output_;
}

}  // namespace dirweave
