// The final screen written into the console as characters.

#include "win/windows_console_text_display.h"

#include <string>

#include "host/screen_text.h"
#include "screen/text_screen.h"

namespace dirweave {

namespace {

constexpr std::u16string_view kLineEnd = u"\r\n";

}  // namespace

WindowsConsoleTextDisplay::WindowsConsoleTextDisplay(HANDLE console) : console_(console) {}

void WindowsConsoleTextDisplay::Show(const TextScreen&, CursorShape) {}

void WindowsConsoleTextDisplay::Bell() {}

void WindowsConsoleTextDisplay::GiveBack(const TextScreen& screen) {
  if (givenBack_) return;
  givenBack_ = true;
  if (!AtRowStart() && !Write(kLineEnd)) return;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    const std::u16string text = ScreenRowAsUtf16(screen, row);
    if (!Write(text)) return;
    if (!text.empty() && AtRowStart()) continue;  // the console went on to the next row
    if (!Write(kLineEnd)) return;
  }
}

bool WindowsConsoleTextDisplay::Write(std::u16string_view text) const {
  while (!text.empty()) {
    DWORD count = 0;
    // Windows' wide characters are UTF-16 units, as char16_t is.
    if (WriteConsoleW(console_, text.data(), static_cast<DWORD>(text.size()), &count, nullptr) ==
            0 ||
        count == 0) {
      return false;
    }
    text.remove_prefix(count);
  }
  return true;
}

bool WindowsConsoleTextDisplay::AtRowStart() const {
  CONSOLE_SCREEN_BUFFER_INFO info;
  return GetConsoleScreenBufferInfo(console_, &info) != 0 && info.dwCursorPosition.X == 0;
}

}  // namespace dirweave
