// Writing the page write by write: head, table start, one row per listing line, foot.
#include "convert/html_page_writer.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "chars/utf8.h"
#include "convert/entry_row.h"
#include "convert/page_buffer.h"
#include "convert/page_text.h"
#include "errors/error_numbers.h"
#include "errors/run_error.h"

namespace dirweave {

namespace {

static_assert(HtmlPageWriter::kPageBufferCapacity == PageBuffer::kCapacity);

constexpr char kLineEnd[] = "\r\n";
constexpr char kQuote[] = "\"";
constexpr char kTableEnd[] = "</TABLE></CENTER>";
constexpr std::string_view kColumnHeaders =
    "<TR><TD ALIGN=MIDDLE><B><I> FILE NAME </TD><TD ALIGN=MIDDLE><B><I> SIZE </TD>"
    "<TD ALIGN=MIDDLE><B><I> DATE </TD><TD ALIGN=MIDDLE><B><I> DESCRIPTION </TD></TR>";
constexpr std::string_view kFullWidthRule = "<hr width=\"100%\">";

/// Writes `name` at `out` in one move of all the bytes the record holds; returns its end.
char* PutName(char* out, const ListingName& name) {
  byte_copy_detail::Move<ListingName::kHeld>(out, name.data());
  return out + name.size();
}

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

/// What the fields of an entry row are written from.
struct RowTexts {
  const ListingLine& line;
  std::string_view fileReference;  ///< in its page form
};

/// Writes `field` of the row at `out`; returns its end.
template <RowField field>
char* PutRowField(char* out, const RowTexts& texts) {
  const ListingLine& line = texts.line;
  if constexpr (field == RowField::kFileReference) {
    return PutPlain(out, texts.fileReference);
  } else if constexpr (field == RowField::kLinkTarget) {
    return PutNameAs(out, line, PageTextRule::kLinkTarget);
  } else if constexpr (field == RowField::kLinkText) {
    return PutNameAs(out, line, PageTextRule::kListingText);
  } else if constexpr (field == RowField::kSize) {
    return PutField(out, line, line.size, line.plain.size);
  } else if constexpr (field == RowField::kDate) {
    return PutField(out, line, line.date, line.plain.date);
  } else {
    static_assert(field == RowField::kDescription);
    return PutDescription(out, line);
  }
}

/// The bytes of the text that fills `field` of the row.
std::size_t TextBytes(RowField field, const RowTexts& texts) {
  switch (field) {
    case RowField::kFileReference:
      return texts.fileReference.size();
    case RowField::kLinkTarget:
    case RowField::kLinkText:
      return texts.line.name.size();
    case RowField::kSize:
      return texts.line.size.size();
    case RowField::kDate:
      return texts.line.date.size();
    case RowField::kDescription:
      break;
  }
  return texts.line.description.size();
}

/// Writes the fixed text of the piece `Index` of the entry row at `out`, then its field unless
/// it is the last piece; returns the end of what was written.
template <std::size_t Index>
char* PutRowPiece(char* out, const RowTexts& texts) {
  constexpr RowPiece piece = kEntryRow[Index];
  std::memcpy(out, piece.fixed.data(), piece.fixed.size());
  out += piece.fixed.size();
  if constexpr (Index + 1 == kEntryRow.size()) {
    return out;
  } else {
    return PutRowField<piece.field>(out, texts);
  }
}

/// Writes the entry row at `out` up to the field of its last piece; returns its end.
template <std::size_t... Index>
char* PutEntryCells(char* out, const RowTexts& texts, std::index_sequence<Index...>) {
  ((out = PutRowPiece<Index>(out, texts)), ...);
  return out;
}

/// The most bytes that the row may take: its fixed texts, the longest forms of the texts of
/// its fields, and the moves of whole words past a field's end.
template <std::size_t... Index>
std::size_t RowRoom(const RowTexts& texts, std::index_sequence<Index...>) {
  return kEntryFixedBytes + kEntryPastBytes +
         ((RoomOf(kEntryRow[Index].field).perByte * TextBytes(kEntryRow[Index].field, texts)) +
          ...);
}

}  // namespace

HtmlPageWriter::HtmlPageWriter(FileSystem& files, std::size_t bufferCapacity)
    : files_(files), bufferCapacity_(bufferCapacity) {}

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
  fileReference_ = PageText(settings.fileReference, PageTextRule::kAnswer);
  WriteLine(page, {"<CENTER><TABLE BORDER=", Answer(settings.tableBorder), ">"});
  WriteLine(page, {"<CAPTION ALIGN=top><H2><B>", Answer(settings.pageTitle),
                   "<br><i><b><font SIZE=+1>(Last updated on the ", dateText, ")", "</font>",
                   "</H2></B></I></CAPTION>"});
  WriteLine(page, {kColumnHeaders});
  WriteLine(page, {kRowStart, kCellRight, kCellMiddle, kCellPlain, kRowEnd});
}

void HtmlPageWriter::WriteListingLine(const ListingLine& line) {
  PageBuffer& page = Page();
  const RowTexts texts{line, fileReference_};
  constexpr auto kPieces = std::make_index_sequence<kEntryRow.size()>();
  char* const start = page.Room(RowRoom(texts, kPieces));
  // The entry's cells are written for every line and kept for an entry only, without a branch
  // on which of the two the line is: a continuation line's text is the last field alone.
  const char* const cellsEnd = PutEntryCells(start, texts, kPieces);
  const std::size_t keptForEntry = 0 - static_cast<std::size_t>(line.isEntry);  // all ones or 0
  char* const out = start + (static_cast<std::size_t>(cellsEnd - start) & keptForEntry);
  page.Commit(PutRowField<kEntryRow.back().field>(out, texts));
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
