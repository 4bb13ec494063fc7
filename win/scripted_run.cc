// The run with redirected answers, put together from the Windows parts.

#include "win/scripted_run.h"

#include "app/main_sequence.h"
#include "screen/text_screen.h"
#include "win/windows_plain_text_display.h"
#include "win/windows_redirected_keyboard.h"

namespace dirweave {

int RunScripted(HANDLE input, HANDLE output, WindowsFileSystem& files, Clock& clock,
                ControlEvents& events) {
  WindowsRedirectedKeyboard keys(input, events);
  PlainTextDisplay display =
      WindowsPlainTextDisplay(output, [&files](HANDLE handle) { return files.IsPage(handle); });
  ProgramHost host{keys, display, clock, files};
  TextScreen screen;
  return RunMainSequence(host, screen);
}

}  // namespace dirweave
