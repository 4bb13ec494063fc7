#pragma once

// A console screen buffer of its own for the tests of the console display.

#include "host/console_cells.h"
#include "win/windows_api.h"

namespace dirweave::test {

/// A fresh screen buffer of the process's console (made when the process has none), filled
/// with '.' in white on black; closed when the object goes.
class ConsoleBuffer {
 public:
  ConsoleBuffer(int columns, int rows);
  ~ConsoleBuffer();
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

  HANDLE handle() const { return handle_; }
  /// Scrolls and sizes the visible window (SetConsoleWindowInfo, absolute).
  void Window(SMALL_RECT window) const;
  /// The cell at `column`, `row` of the buffer (from 0).
  ConsoleCell CellAt(int column, int row) const;
  /// Writes one character at `column`, `row`, behind the display's back.
  void Put(int column, int row, char16_t character) const;
  ConsolePosition CursorPosition() const;
  CONSOLE_CURSOR_INFO Cursor() const;
  /// The attributes that text written now would get.
  WORD Attributes() const;

 private:
  HANDLE handle_;
};

}  // namespace dirweave::test
