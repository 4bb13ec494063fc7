// The run with redirected answers, put together from the Windows parts.

#include "win/scripted_run.h"

#include "app/main_sequence.h"
#include "screen/text_screen.h"
#include "win/windows_console_text_display.h"
#include "win/windows_plain_text_display.h"
#include "win/windows_redirected_keyboard.h"

namespace dirweave {

namespace {

int RunWith(Keyboard& keys, Display& display, WindowsFileSystem& files, Clock& clock,
            ControlEvents& events) {
  ProgramHost host{keys, display, clock, files, &events.endingSteps()};
  TextScreen screen;
  return RunMainSequence(host, screen);
}

}  // namespace

int RunScripted(HANDLE input, HANDLE output, ScreenTarget target, WindowsFileSystem& files,
                Clock& clock, ControlEvents& events) {
  WindowsRedirectedKeyboard keys(input, events);
  if (target == ScreenTarget::kConsole) {
    WindowsConsoleTextDisplay display(output);
    return RunWith(keys, display, files, clock, events);
  }
  PlainTextDisplay display =
      WindowsPlainTextDisplay(output, [&files](HANDLE handle) { return files.IsPage(handle); });
  return RunWith(keys, display, files, clock, events);
}

}  // namespace dirweave
