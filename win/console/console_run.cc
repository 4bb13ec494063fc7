// The run with the form in this process's console.

#include "app/main_sequence.h"
#include "screen/text_screen.h"
#include "win/console/console_display.h"
#include "win/console/console_keyboard.h"
#include "win/console/console_modes.h"
#include "win/interactive_run.h"
#include "win/windows_plain_text_display.h"

namespace dirweave {

namespace {

/// A control event that came since the last look: a stop first, then the break key.
StopCause TakeEvent(ControlEvents& events) {
  if (events.StopEventCame()) return StopCause::kStopRequest;
  return events.TakeBreak() ? StopCause::kBreakKey : StopCause::kNone;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

int RunMain(Keyboard& keyboard, Display& display, FileSystem& files, Clock& clock) {
  ProgramHost host{keyboard, display, clock, files};
  TextScreen screen;
  return RunMainSequence(host, screen);
}

}  // namespace

int RunOnConsole(FileSystem& files, Clock& clock, ControlEvents& events) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  const auto takeEvent = [&events] { return TakeEvent(events); };
  // Made first, so that it goes last: the console's modes are given back after everything.
  ConsoleModes modes(input, output);
  modes.EnterForm();
  if (!IsConsole(output)) {
    // Keys from the console, the final screen as text on the redirected output.
    PlainTextDisplay display = WindowsPlainTextDisplay(output);
    ConsoleKeyboard keyboard(input, modes, nullptr, takeEvent);
    return RunMain(keyboard, display, files, clock);
  }
  ConsoleDisplay display(output, modes.ownCursor());
  ConsoleKeyboard keyboard(input, modes, &display, takeEvent);
  return RunMain(keyboard, display, files, clock);
}

}  // namespace dirweave
