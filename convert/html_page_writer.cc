// Writing the page write by write: head, table start, one row per listing line, foot.
#include "convert/html_page_writer.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "chars/utf8.h"
#include "convert/page_buffer.h"
#include "convert/page_text.h"
#include "errors/error_numbers.h"
#include "errors/run_error.h"

namespace dirweave {

namespace {

static_assert(HtmlPageWriter::kPageBufferCapacity == PageBuffer::kCapacity);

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

/// Writes `name` at `out` in one move of all the bytes the record holds; returns its end.
char* PutName(char* out, const ListingName& name) {
  byte_copy_detail::Move<ListingName::kHeld>(out, name.data());
  return out + name.size();
}

/// The fixed bytes of an entry row after the link start.
constexpr std::size_t kEntryFixedBytes =
    sizeof kLinkTextEnd + sizeof kCellRight + sizeof kCellMiddle + sizeof kCellPlain - 4;

/// A piece of a write: fixed text, written as it is, or an answer of the operator, written by
/// the answer rule.
struct Piece {
  Piece(const char* fixed) : text(fixed) {}
  Piece(std::string_view fixed) : text(fixed) {}
  Piece(const std::string& fixed) : text(fixed) {}
  std::string_view text;
  bool isAnswer = false;
};

Piece Answer(std::string_view text) {
  Piece piece(text);
  piece.isAnswer = true;
  return piece;
}

/// Writes the pieces one after the other.
void Write(PageBuffer& page, std::initializer_list<Piece> pieces) {
  for (const Piece& piece : pieces) {
    if (piece.isAnswer) {
      page.AppendText(piece.text, PageTextRule::kAnswer);
    } else {
      page.Append(piece.text);
    }
  }
}

/// Writes the pieces, then a line end.
void WriteLine(PageBuffer& page, std::initializer_list<Piece> pieces) {
  Write(page, pieces);
  page.Append(kLineEnd);
}

/// How the bytes of `field`, a field of `line`, stand for characters: a field of a UTF-8 line
/// whose cut left it no longer well-formed is read as code page 437.
TextCharset FieldCharset(const ListingLine& line, std::string_view field) {
  if (line.characters != LineCharacters::kUtf8) return TextCharset::kCp437;
  return IsWellFormedUtf8(field) ? TextCharset::kUtf8 : TextCharset::kCp437;
}

/// Writes `field`, a field of `line`, at `out` as listing text: as it is when `plain` tells that
/// no byte of it changes. Returns the end of what was written.
char* PutField(char* out, const ListingLine& line, std::string_view field, bool plain) {
  if (plain) return PutPlain(out, field);
  return PutPageText(out, field, PageTextRule::kListingText, FieldCharset(line, field));
}

/// The name of `line` as link text (listing text), or as link target.
char* PutNameAs(char* out, const ListingLine& line, PageTextRule rule) {
  const bool plain = rule == PageTextRule::kLinkTarget ? line.plain.link : line.plain.name;
  if (plain) return PutName(out, line.name);
  return PutPageText(out, line.name, rule, FieldCharset(line, line.name));
}

/// The description of `line`, moved in whole words where it is plain.
char* PutDescription(char* out, const ListingLine& line) {
  if (line.plain.description) return line.description.CopyTo(out);
  return PutPageText(out, line.description, PageTextRule::kListingText,
                     FieldCharset(line, line.description));
}

/// Writes the cells of the entry row of `line` at `out`, from `entryStart` up to its
/// description; returns the end of what was written.
char* PutEntryCells(char* out, std::string_view entryStart, const ListingLine& line) {
  out = PutPlain(out, entryStart);
  out = PutNameAs(out, line, PageTextRule::kLinkTarget);
  out = PageBuffer::PutFixed(out, kLinkTextEnd);
  out = PutNameAs(out, line, PageTextRule::kListingText);
  out = PageBuffer::PutFixed(out, kCellRight);
  out = PutField(out, line, line.size, line.plain.size);
  out = PageBuffer::PutFixed(out, kCellMiddle);
  out = PutField(out, line, line.date, line.plain.date);
  return PageBuffer::PutFixed(out, kCellPlain);
}

}  // namespace

HtmlPageWriter::HtmlPageWriter(FileSystem& files, std::size_t bufferCapacity)
    : files_(files), bufferCapacity_(bufferCapacity) {
  SetEntryStart(std::string(kEntryStart.View()));
}

HtmlPageWriter::~HtmlPageWriter() {
  try {
    ClosePage();
  } catch (...) {
  }
}

void HtmlPageWriter::OpenPage(const std::string& outputFileName, const std::string& inputFileName) {
  ClosePage();
  output_ = std::make_unique<PageBuffer>(files_.CreateForWriting(outputFileName, inputFileName),
                                         bufferCapacity_);
}

void HtmlPageWriter::WriteHead(const ConversionSettings& settings) {
  PageBuffer& page = Page();
  WriteLine(page, {"<HTML>"});
  WriteLine(page, {"<HEAD>"});
  WriteLine(page, {"<TITLE>", Answer(settings.pageTitle), "</TITLE>"});
  WriteLine(page, {"</HEAD>"});
  WriteLine(page, {"<BODY BACKGROUND=", kQuote, Answer(settings.backgroundPicture), kQuote, ">"});
}

void HtmlPageWriter::WriteTableStart(const ConversionSettings& settings,
                                     std::string_view dateText) {
  PageBuffer& page = Page();
  SetEntryStart(std::string(kEntryStart.View()) +
                PageText(settings.fileReference, PageTextRule::kAnswer));
  WriteLine(page, {"<CENTER><TABLE BORDER=", Answer(settings.tableBorder), ">"});
  WriteLine(page, {"<CAPTION ALIGN=top><H2><B>", Answer(settings.pageTitle),
                   "<br><i><b><font SIZE=+1>(Last updated on the ", dateText, ")", "</font>",
                   "</H2></B></I></CAPTION>"});
  WriteLine(page, {kColumnHeaders});
  WriteLine(page, {kRowStart, kCellRight, kCellMiddle, kCellPlain, kRowEnd});
}

void HtmlPageWriter::WriteListingLine(const ListingLine& line) {
  PageBuffer& page = Page();
  char* const start = page.Room(RowRoom(line));
  // The entry's cells are written for every line and kept for an entry only, without a branch
  // on which of the two the line is: a continuation line's text is its description alone. The
  // link and the cells are left open: the next row or the table end follows directly, and
  // continuation texts join the description cell.
  const char* const cellsEnd = PutEntryCells(start, entryStart_, line);
  const std::size_t keptForEntry = 0 - static_cast<std::size_t>(line.isEntry);  // all ones or 0
  char* const out = start + (static_cast<std::size_t>(cellsEnd - start) & keptForEntry);
  page.Commit(PutDescription(out, line));
}

void HtmlPageWriter::SetEntryStart(std::string entryStart) {
  entryStart_ = std::move(entryStart);
  // The fixed pieces, the room PutPageText may take past the forms of a field, and the
  // whole-word moves past the name and past the description.
  rowFixedRoom_ = entryStart_.size() + kEntryFixedBytes +
                  PageTextRoom(0, PageTextRule::kLinkTarget) + ListingName::kHeld +
                  SlackText::kSlack;
}

std::size_t HtmlPageWriter::RowRoom(const ListingLine& line) const {
  // The name as link target, then every field as listing text, the name again among them.
  const std::size_t textBytes =
      line.name.size() + line.size.size() + line.date.size() + line.description.size();
  return rowFixedRoom_ + LongestForm(PageTextRule::kLinkTarget) * line.name.size() +
         LongestForm(PageTextRule::kListingText) * textBytes;
}

void HtmlPageWriter::WriteFoot(const ConversionSettings& settings, const CreditSettings& credits) {
  PageBuffer& page = Page();
  Write(page, {kTableEnd});
  Write(page, {"<p><b><i>Go back to <a HREF=", kQuote, Answer(settings.backReference), kQuote, ">",
               Answer(settings.backName), "</a></i></b>&nbsp;</p>"});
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
