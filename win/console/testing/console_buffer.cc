// A console screen buffer for the tests, read back cell by cell.

#include "win/console/testing/console_buffer.h"

#include <stdexcept>

namespace dirweave::test {

namespace {

COORD At(int column, int row) { return COORD{static_cast<SHORT>(column), static_cast<SHORT>(row)}; }

CONSOLE_SCREEN_BUFFER_INFO InfoOf(HANDLE handle) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(handle, &info);
  return info;
}

HANDLE NewScreenBuffer() {
  return CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
}

}  // namespace

ConsoleBuffer::ConsoleBuffer(int columns, int rows) {
  handle_ = NewScreenBuffer();
  // A process started without a console (from a pipe, say) gets one of its own.
  if (handle_ == INVALID_HANDLE_VALUE && AllocConsole() != 0) handle_ = NewScreenBuffer();
  if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("no console screen buffer");
  // The window never reaches past the buffer: it shrinks first, so a small buffer can be set.
  const SMALL_RECT corner{0, 0, 0, 0};
  SetConsoleWindowInfo(handle_, TRUE, &corner);
  if (SetConsoleScreenBufferSize(handle_, At(columns, rows)) == 0) {
    CloseHandle(handle_);
    throw std::runtime_error("the console refused the buffer size");
  }
  DWORD written = 0;
  const auto cells = static_cast<DWORD>(columns * rows);
  FillConsoleOutputCharacterW(handle_, L'.', cells, At(0, 0), &written);
  FillConsoleOutputAttribute(handle_, 0x0F, cells, At(0, 0), &written);
}

ConsoleBuffer::~ConsoleBuffer() { CloseHandle(handle_); }

void ConsoleBuffer::Window(SMALL_RECT window) const {
  if (SetConsoleWindowInfo(handle_, TRUE, &window) == 0) {
    throw std::runtime_error("the console refused the window");
  }
}

ConsoleCell ConsoleBuffer::CellAt(int column, int row) const {
  CHAR_INFO cell{};
  SMALL_RECT area{static_cast<SHORT>(column), static_cast<SHORT>(row), static_cast<SHORT>(column),
                  static_cast<SHORT>(row)};
  ReadConsoleOutputW(handle_, &cell, COORD{1, 1}, COORD{0, 0}, &area);
  return ConsoleCell{static_cast<char16_t>(cell.Char.UnicodeChar), cell.Attributes};
}

void ConsoleBuffer::Put(int column, int row, char16_t character) const {
  DWORD written = 0;
  const wchar_t text = static_cast<wchar_t>(character);
  WriteConsoleOutputCharacterW(handle_, &text, 1, At(column, row), &written);
}

ConsolePosition ConsoleBuffer::CursorPosition() const {
  const COORD cursor = InfoOf(handle_).dwCursorPosition;
  return ConsolePosition{cursor.X, cursor.Y};
}

CONSOLE_CURSOR_INFO ConsoleBuffer::Cursor() const {
  CONSOLE_CURSOR_INFO cursor{};
  GetConsoleCursorInfo(handle_, &cursor);
  return cursor;
}

WORD ConsoleBuffer::Attributes() const { return InfoOf(handle_).wAttributes; }

}  // namespace dirweave::test
