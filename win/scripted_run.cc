// The run with redirected answers, put together from the Windows parts.

#include "win/scripted_run.h"

#include "app/main_sequence.h"
#include "screen/text_screen.h"
#include "win/plain_screen_output.h"
#include "win/redirected_keys.h"

namespace dirweave {

int RunScripted(HANDLE input, HANDLE output, WindowsFileSystem& files, Clock& clock,
                ControlEvents& events) {
  RedirectedKeys keys(input, events);
  PlainScreenOutput display(output, [&files](HANDLE handle) { return files.IsPage(handle); });
  ProgramHost host{keys, display, clock, files, &events.endingSteps()};
  TextScreen screen;
  return RunMainSequence(host, screen);
}

}  // namespace dirweave
