// The run with redirected answers, put together from the Windows parts.

#include "win/scripted_run.h"

#include "app/main_sequence.h"
#include "screen/text_screen.h"
#include "win/console_screen_output.h"
#include "win/plain_screen_output.h"
#include "win/redirected_keys.h"

namespace dirweave {

namespace {

int RunWith(Keyboard& keys, Display& display, WindowsFileSystem& files, Clock& clock) {
  ProgramHost host{keys, display, clock, files};
  TextScreen screen;
  return RunMainSequence(host, screen);
}

}  // namespace

int RunScripted(HANDLE input, HANDLE output, ScreenTarget target, WindowsFileSystem& files,
                Clock& clock, ControlEvents& events) {
  RedirectedKeys keys(input, events);
  if (target == ScreenTarget::kConsole) {
    ConsoleScreenOutput display(output);
    return RunWith(keys, display, files, clock);
  }
  PlainScreenOutput display(output, [&files](HANDLE handle) { return files.IsPage(handle); });
  return RunWith(keys, display, files, clock);
}

}  // namespace dirweave
