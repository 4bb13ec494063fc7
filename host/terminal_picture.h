#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

#include "host/cursor_moves.h"
#include "screen/display.h"
#include "screen/text_screen.h"

namespace dirweave {

/// What the program knows the terminal shows: the cells it drew, the colours set last, where
/// the cursor is and how it looks. Anything not known is sent again.
struct TerminalPicture {
  static constexpr std::size_t kCells = TextScreen::kRows * TextScreen::kColumns;

  std::array<ScreenCell, kCells> cells{};
  /// Which entries of `cells` hold what the terminal shows.
  std::bitset<kCells> known;
  std::optional<std::uint8_t> colours;
  std::optional<CursorPlace> cursor;
  std::optional<bool> cursorVisible;
  /// The shape set last; nullopt while the terminal's own shape is in force.
  std::optional<CursorShape> cursorShape;

  static std::size_t IndexOf(int row, int column) {
    return static_cast<std::size_t>((row - 1) * TextScreen::kColumns + (column - 1));
  }
};

/// True when the two cells look the same on a terminal: two blanks with the same background
/// (a blank shows neither its foreground nor blinking), or the same glyph in the same colours.
bool LookTheSame(const ScreenCell& a, const ScreenCell& b);

}  // namespace dirweave
