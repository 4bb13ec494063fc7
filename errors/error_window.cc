#include "errors/error_window.h"

#include <array>
#include <cstdint>

#include "errors/error_numbers.h"
#include "netlib/draw_window.h"

namespace dirweave {

namespace {

/// One known error number, its meaning line and whether the window leaves its own colour and
/// cursor in place instead of moving to row 19 in light grey on black.
struct KnownError {
  int number;
  std::string_view meaning;
  bool keepsWindowColour;
};

// Looked up in this order; the first equal number wins.
constexpr std::array<KnownError, 10> kKnownErrors = {{
    {error_number::kBadFileNameOrNumber, "Meaning : Bad file name or number", false},
    {error_number::kDiskFull, "Meaning : Your disk is full", false},
    {error_number::kInputPastEnd, "Meaning : Input past end of file", true},
    {error_number::kMalformedName, "Meaning : Bad file name", false},
    {error_number::kFileNotFound, "Meaning : File not found ", false},
    {error_number::kLockConflict, "Meaning : Permission denied ", false},
    {error_number::kDiskNotReady, "Meaning : DISK NOT READY ", false},
    {error_number::kAccessRefused, "Meaning : Path / file access error ", false},
    {error_number::kPathNotFound, "Meaning : Path not found ", true},
    {error_number::kMediaError, "Meaning : Disk or media error ", false},
}};

const KnownError* FindKnownError(int errorNumber) {
  for (const KnownError& known : kKnownErrors) {
    if (known.number == errorNumber) return &known;
  }
  return nullptr;
}

/// The yellow-on-red single-line frame over rows 14-17, filled, without title or shadow.
WindowSpec ErrorFrame() {
  return WindowSpec{
      .top = 14,
      .width = 79,
      .bottom = 16,
      .left = 1,
      .foreground = 14,
      .background = 4,
      .frameStyle = 1,
      .fill = 1,
      .title = "",
      .shadow = 0,
      .shadowForeground = 8,
      .shadowBackground = 8,
  };
}

/// Writes `before`, the number and `after` (with a line end) from row 15, `column`.
void WriteNumberLine(TextScreen& screen, int column, std::string_view before, int errorNumber,
                     std::string_view after) {
  screen.MoveCursor(15, column);
  screen.WriteText(before);
  screen.WriteNumber(static_cast<std::int16_t>(errorNumber));
  screen.WriteLine(after);
}

/// Light grey on black, two rows below the window.
void RestingColourBelowWindow(TextScreen& screen) {
  screen.SetColour(7, 0);
  screen.MoveCursor(19, 1);
}

}  // namespace

std::optional<std::string_view> ErrorMeaning(int errorNumber) {
  const KnownError* known = FindKnownError(errorNumber);
  if (known == nullptr) return std::nullopt;
  return known->meaning;
}

void ErrorWindow(TextScreen& screen, int errorNumber) {
  WindowSpec frame = ErrorFrame();
  DrawWindow(screen, frame);
  screen.SetColour(14, 4);

  const KnownError* known = FindKnownError(errorNumber);
  if (known == nullptr) {
    WriteNumberLine(screen, 20, "Unknown error code [", errorNumber, "] please notify author");
    RestingColourBelowWindow(screen);
    return;
  }
  WriteNumberLine(screen, 25, "Error code [", errorNumber, "] has occored");
  screen.MoveCursor(16, 23);
  screen.WriteLine(known->meaning);
  if (!known->keepsWindowColour) RestingColourBelowWindow(screen);
}

}  // namespace dirweave
