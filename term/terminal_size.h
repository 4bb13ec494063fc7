#pragma once

namespace dirweave {

/// The visible size of the terminal in character cells.
struct TerminalSize {
  int rows = 25;
  int columns = 80;

  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

/// The size of the terminal on `fd` (TIOCGWINSZ); 25 x 80 when it cannot be told.
TerminalSize TerminalSizeOf(int fd);

}  // namespace dirweave
