// The run with the form in this process's console.

#include "app/main_sequence.h"
#include "screen/text_screen.h"
#include "win/console/console_display.h"
#include "win/console/console_keyboard.h"
#include "win/console/console_modes.h"
#include "win/interactive_run.h"

namespace dirweave {

namespace {

/// A control event that came since the last look: a stop first, then the break key.
StopCause TakeEvent(ControlEvents& events) {
  if (events.StopEventCame()) return StopCause::kStopRequest;
  return events.TakeBreak() ? StopCause::kBreakKey : StopCause::kNone;
}

}  // namespace

int RunOnConsole(FileSystem& files, Clock& clock, ControlEvents& events) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  // Made first, so that it goes last: the console's modes are given back after everything.
  ConsoleModes modes(input, output);
  modes.EnterForm();
  ConsoleDisplay display(output, modes.ownCursor());
  ConsoleKeyboard keyboard(input, modes, display, [&events] { return TakeEvent(events); });
  ProgramHost host{keyboard, display, clock, files};
  TextScreen screen;
  return RunMainSequence(host, screen);
}

}  // namespace dirweave
