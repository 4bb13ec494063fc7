// The Windows program: a run on the console, or a scripted run when standard input is
// redirected.

#include <functional>

#include "app/unexpected_failure.h"
#include "win/control_events.h"
#include "win/interactive_run.h"
#include "win/is_console.h"
#include "win/scripted_run.h"
#include "win/windows_api.h"
#include "win/windows_clock.h"
#include "win/windows_file_system.h"

namespace {

/// One run; returns its exit status. The files are closed on return.
int RunOnce(dirweave::ControlEvents& events) {
  dirweave::WindowsFileSystem files(events);
  dirweave::WindowsClock clock;
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (dirweave::IsConsole(input)) return dirweave::RunOnConsole(files, clock, events);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  const dirweave::ScreenTarget target = dirweave::IsConsole(output)
                                            ? dirweave::ScreenTarget::kConsole
                                            : dirweave::ScreenTarget::kFileOrPipe;
  return dirweave::RunScripted(input, output, target, files, clock, events);
}

}  // namespace

// The program takes no arguments: any that are given change nothing.
int main() {
  dirweave::ControlEvents events;
  // In a console window of its own the program waits for a key at every ending.
  const std::function<void()> closingWait = dirweave::ClosingWaitOfConsole(events);
  events.SetClosingWait(closingWait);
  const int status =
      dirweave::RunReportingUnexpectedFailures([&events] { return RunOnce(events); });
  events.RunEnded();
  if (closingWait && !events.StopEventCame()) closingWait();
  // A run stopped by a close, logoff or shutdown event ends as the system ends such a process.
  if (events.StopEventCame()) ExitProcess(dirweave::kStoppedByEventStatus);
  return status;
}
