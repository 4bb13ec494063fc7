// The screen model drawn with WriteConsoleOutputW, the cursor set with the console's calls.

#include "win/console/console_display.h"

#include <utility>
#include <vector>

#include "host/console_mode_rule.h"

namespace dirweave {

namespace {

/// The visible window of the buffer; the form's size when the console does not tell.
ConsoleWindow WindowOf(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output, &info) == 0) return ConsoleWindow{};
  const SMALL_RECT& window = info.srWindow;
  return ConsoleWindow{window.Left, window.Top, window.Right - window.Left + 1,
                       window.Bottom - window.Top + 1};
}

COORD CoordOf(ConsolePosition position) {
  return COORD{static_cast<SHORT>(position.column), static_cast<SHORT>(position.row)};
}

void WriteRun(HANDLE output, const CellRun& run) {
  std::vector<CHAR_INFO> cells(run.cells.size());
  for (std::size_t at = 0; at < cells.size(); ++at) {
    cells[at].Char.UnicodeChar = static_cast<WCHAR>(run.cells[at].character);
    cells[at].Attributes = run.cells[at].attributes;
  }
  const auto width = static_cast<SHORT>(cells.size());
  const auto left = static_cast<SHORT>(run.start.column);
  const auto row = static_cast<SHORT>(run.start.row);
  SMALL_RECT area{left, row, static_cast<SHORT>(left + width - 1), row};
  WriteConsoleOutputW(output, cells.data(), COORD{width, 1}, COORD{0, 0}, &area);
}

}  // namespace

ConsoleDisplay::ConsoleDisplay(HANDLE output, const CONSOLE_CURSOR_INFO& ownCursor,
                               std::function<bool()> stopped)
    : output_(output),
      ownCursor_(ownCursor),
      stopped_(std::move(stopped)),
      frame_(WindowOf(output)) {}

bool ConsoleDisplay::Done() const { return givenBack_ || (stopped_ && stopped_()); }

void ConsoleDisplay::Show(const TextScreen& screen, CursorShape shape) {
  if (Done()) return;
  TakeWindow();
  Draw(screen);
  shownShape_ = shape;
  if (shape == CursorShape::kHidden) {
    SetCursor(screen, ownCursor_.dwSize, false);
  } else {
    SetCursor(screen, static_cast<DWORD>(ConsoleCursorSize(shape)), true);
  }
}

void ConsoleDisplay::Bell() {
  if (Done()) return;
  DWORD mode = 0;
  const bool known = GetConsoleMode(output_, &mode) != 0;
  const bool switched = known && BellOutputMode(mode) != mode;
  if (switched) SetConsoleMode(output_, BellOutputMode(mode));
  DWORD written = 0;
  WriteConsoleW(output_, L"\a", 1, &written, nullptr);
  if (switched) SetConsoleMode(output_, mode);
}

void ConsoleDisplay::GiveBack(const TextScreen& screen) {
  if (Done()) {
    givenBack_ = true;
    return;
  }
  TakeWindow();
  Draw(screen);
  SetCursor(screen, ownCursor_.dwSize, true);
  SetConsoleTextAttribute(output_, ConsoleAttributesOf(screen.Attribute()));
  givenBack_ = true;
}

void ConsoleDisplay::HideCursor() {
  if (Done() || shownShape_ == CursorShape::kHidden) return;
  SetCursor(shown_, ownCursor_.dwSize, false);
  shownShape_ = CursorShape::kHidden;
}

void ConsoleDisplay::FollowWindow() {
  if (Done() || !drawn_) return;
  const ConsoleWindow before = frame_.window();
  TakeWindow();
  if (frame_.window() == before) return;
  Show(shown_, shownShape_);
}

void ConsoleDisplay::Draw(const TextScreen& screen) {
  for (const CellRun& run : frame_.Runs(screen)) WriteRun(output_, run);
  shown_ = screen;
  drawn_ = true;
}

void ConsoleDisplay::TakeWindow() {
  const ConsoleWindow window = WindowOf(output_);
  if (window != frame_.window()) frame_.Place(window);
}

void ConsoleDisplay::SetCursor(const TextScreen& screen, DWORD size, bool visible) {
  const CONSOLE_CURSOR_INFO cursor{size, visible ? TRUE : FALSE};
  SetConsoleCursorInfo(output_, &cursor);
  if (visible) SetConsoleCursorPosition(output_, CoordOf(frame_.CursorPosition(screen)));
}

}  // namespace dirweave
