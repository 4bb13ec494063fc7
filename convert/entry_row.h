// The entry row of the page, declared once: its fixed texts and the fields between them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "convert/listing_line.h"
#include "convert/page_text.h"
#include "convert/slack_buffer.h"

namespace dirweave {

/// The cells of a table row, as the empty first row shows them.
inline constexpr char kRowStart[] = "<TR><TD ALIGN=LEFT VALIGN=TOP>";
inline constexpr char kCellRight[] = "</TD><TD ALIGN=RIGHT VALIGN=TOP>";
inline constexpr char kCellMiddle[] = "</TD><TD ALIGN=MIDDLE VALIGN=TOP>";
inline constexpr char kCellPlain[] = "</TD><TD>";
inline constexpr char kRowEnd[] = "</TD></TR>";

/// Fixed text joined from several pieces when the program is built.
template <std::size_t Size>
struct JoinedText {
  std::array<char, Size> bytes{};
  constexpr std::string_view View() const { return {bytes.data(), Size}; }
};

/// The pieces (literals) one after the other, without their closing NULs.
template <std::size_t... Sizes>
constexpr auto Join(const char (&... pieces)[Sizes]) {
  JoinedText<((Sizes - 1) + ...)> joined;
  std::size_t at = 0;
  ((std::copy_n(pieces, Sizes - 1, joined.bytes.begin() + static_cast<std::ptrdiff_t>(at)),
    at += Sizes - 1),
   ...);
  return joined;
}

/// A place in an entry row that a text of the row fills.
enum class RowField : unsigned char {
  kFileReference,  ///< the fileReference of the table start, already in its page form
  kLinkTarget,     ///< the name, as a link target
  kLinkText,       ///< the name, as listing text
  kSize,           ///< the size, as listing text
  kDate,           ///< the date, as listing text
  kDescription,    ///< the description, as listing text: all that a continuation line writes
};

/// Fixed text, written as it is, and the field that follows it.
struct RowPiece {
  std::string_view fixed;
  RowField field;
};

/// The link's start: the start of the row's first cell and the opening of the link target.
inline constexpr auto kLinkStart = Join(kRowStart, "<a href=\"");

/// The entry row, piece by piece. The link and the cells are left open: the next row or the
/// table end follows directly, and continuation texts join the description cell.
inline constexpr std::array<RowPiece, 6> kEntryRow = {{
    {kLinkStart.View(), RowField::kFileReference},
    {"", RowField::kLinkTarget},
    {"\">", RowField::kLinkText},
    {kCellRight, RowField::kSize},
    {kCellMiddle, RowField::kDate},
    {kCellPlain, RowField::kDescription},
}};

/// The fixed bytes of an entry row.
inline constexpr std::size_t kEntryFixedBytes = [] {
  std::size_t bytes = 0;
  for (const RowPiece& piece : kEntryRow) bytes += piece.fixed.size();
  return bytes;
}();

/// The room a field may take: at most `perByte` bytes for each byte of its text, and `past`
/// bytes after what it wrote that a move of whole words may write over.
struct FieldRoom {
  std::size_t perByte;
  std::size_t past;
};

/// The room of `field`: the longest form of a byte by its rule; past it, the room PutPageText
/// takes, also enough for the moves of the whole name or of the description with its slack.
constexpr FieldRoom RoomOf(RowField field) {
  switch (field) {
    case RowField::kFileReference:
      return {1, 0};
    case RowField::kLinkTarget:
      return {LongestForm(PageTextRule::kLinkTarget), PageTextRoom(0, PageTextRule::kLinkTarget)};
    case RowField::kDescription:
      return {LongestForm(PageTextRule::kListingText),
              std::max(PageTextRoom(0, PageTextRule::kListingText), SlackText::kSlack)};
    case RowField::kLinkText:
    case RowField::kSize:
    case RowField::kDate:
      break;
  }
  return {LongestForm(PageTextRule::kListingText), PageTextRoom(0, PageTextRule::kListingText)};
}

/// The most bytes past a field's end that any field of the row may write over; the room of a
/// row holds them once, after the longest forms of all its fields.
inline constexpr std::size_t kEntryPastBytes = [] {
  std::size_t past = 0;
  for (const RowPiece& piece : kEntryRow) past = std::max(past, RoomOf(piece.field).past);
  return past;
}();

namespace entry_row_detail {

constexpr bool EachFieldOnce() {
  for (unsigned field = 0; field <= static_cast<unsigned>(RowField::kDescription); ++field) {
    const auto count = std::count_if(kEntryRow.begin(), kEntryRow.end(), [&](RowPiece piece) {
      return piece.field == static_cast<RowField>(field);
    });
    if (count != 1) return false;
  }
  return true;
}

constexpr bool NoLineEnds() {
  return std::none_of(kEntryRow.begin(), kEntryRow.end(), [](RowPiece piece) {
    return piece.fixed.find_first_of("\r\n") != std::string_view::npos;
  });
}

}  // namespace entry_row_detail

static_assert(entry_row_detail::EachFieldOnce(), "every field of the row has one place");
static_assert(kEntryRow.back().field == RowField::kDescription,
              "a continuation line writes the last field alone, at the row's start");
static_assert(entry_row_detail::NoLineEnds(), "rows carry no line ends");
static_assert(kEntryRow.front().fixed.starts_with(kRowStart), "an entry row is a table row");
static_assert(RoomOf(RowField::kLinkTarget).past >= ListingName::kHeld &&
                  RoomOf(RowField::kLinkText).past >= ListingName::kHeld,
              "the name is moved whole, with the bytes the record holds after it");
static_assert(RoomOf(RowField::kDescription).past >= SlackText::kSlack,
              "the description is moved with the slack after it");

}  // namespace dirweave
