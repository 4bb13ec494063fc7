// The wait for a key at the end of a run in a console window of the program's own.

#include <array>
#include <functional>

#include "host/own_window.h"
#include "win/interactive_run.h"
#include "win/is_console.h"
#include "win/windows_api.h"

namespace dirweave {

namespace {

/// How often the wait looks at the control events.
constexpr DWORD kLookInterval = 50;
/// The resting colour, light grey on black.
constexpr WORD kRestingColour = 0x07;

/// The console window is seen: shown, or the pseudo console of a terminal program.
bool ConsoleSeen() {
  const HWND window = GetConsoleWindow();
  if (window == nullptr) return false;
  if (IsWindowVisible(window) != 0) return true;
  std::array<wchar_t, 64> name{};
  GetClassNameW(window, name.data(), static_cast<int>(name.size()));
  return std::wstring_view(name.data()) == L"PseudoConsoleWindow";
}

ConsoleSession CurrentSession(HANDLE input, HANDLE output) {
  std::array<DWORD, 4> processes{};
  return ConsoleSession{GetConsoleProcessList(processes.data(), processes.size()),
                        !IsConsole(input), !IsConsole(output), ConsoleSeen()};
}

/// The prompt on the window's bottom row, in the resting colour; the cursor stays.
void ShowPrompt(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output, &info) == 0) return;
  const COORD start{info.srWindow.Left,
                    static_cast<SHORT>(info.srWindow.Top + kCloseWindowPromptRow - 1)};
  const auto length = static_cast<DWORD>(kCloseWindowPrompt.size());
  DWORD written = 0;
  FillConsoleOutputAttribute(output, kRestingColour, length, start, &written);
  WriteConsoleOutputCharacterW(output, reinterpret_cast<const wchar_t*>(kCloseWindowPrompt.data()),
                               length, start, &written);
}

/// True when the records the console holds have a key pressed (not a modifier alone).
bool KeyPressed(HANDLE input) {
  std::array<INPUT_RECORD, 16> records{};
  DWORD count = 0;
  if (ReadConsoleInputW(input, records.data(), records.size(), &count) == 0) return true;
  for (DWORD at = 0; at < count; ++at) {
    const INPUT_RECORD& record = records[at];
    if (record.EventType != KEY_EVENT || record.Event.KeyEvent.bKeyDown == 0) continue;
    const WORD key = record.Event.KeyEvent.wVirtualKeyCode;
    if (key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU) return true;
  }
  return false;
}

/// Waits for a key, the break key or a stop event; the console going away ends it too. The
/// break key that ended the run ends no wait.
void WaitForKey(HANDLE input, HANDLE output, ControlEvents& events) {
  events.TakeBreak();
  ShowPrompt(output);
  for (;;) {
    if (events.TakeBreak() || events.StopEventCame()) break;
    const DWORD waited = WaitForSingleObject(input, kLookInterval);
    if (waited == WAIT_TIMEOUT) continue;
    if (waited != WAIT_OBJECT_0 || KeyPressed(input)) break;
  }
  FlushConsoleInputBuffer(input);
}

}  // namespace

std::function<void()> ClosingWaitOfConsole(ControlEvents& events) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!WaitsForKeyAtEnd(CurrentSession(input, output))) return {};
  return [input, output, &events] { WaitForKey(input, output, events); };
}

}  // namespace dirweave
