// The Windows program: a run on the console, or a scripted run when standard input is
// redirected.

#include <cstdio>
#include <exception>

#include "win/control_events.h"
#include "win/interactive_run.h"
#include "win/scripted_run.h"
#include "win/windows_api.h"
#include "win/windows_clock.h"
#include "win/windows_file_system.h"

namespace {

constexpr int kUnexpectedFailure = 70;
/// The status of a process that a console control event ended (STATUS_CONTROL_C_EXIT).
constexpr unsigned kStoppedByEvent = 0xC000013AU;

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

/// One run; returns its exit status. The files are closed on return.
int RunOnce(dirweave::ControlEvents& events) {
  dirweave::WindowsFileSystem files(events);
  dirweave::WindowsClock clock;
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (IsConsole(input)) return dirweave::RunOnConsole(files, clock, events);
  return dirweave::RunScripted(input, GetStdHandle(STD_OUTPUT_HANDLE), files, clock, events);
}

/// One run, with an unexpected failure reported on one line of standard error.
int RunReportingFailures(dirweave::ControlEvents& events) {
  try {
    return RunOnce(events);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "dirweave: unexpected failure: %s\n", failure.what());
  } catch (...) {
    std::fprintf(stderr, "dirweave: unexpected failure\n");
  }
  return kUnexpectedFailure;
}

}  // namespace

// The program takes no arguments: any that are given change nothing.
int main() {
  dirweave::ControlEvents events;
  const int status = RunReportingFailures(events);
  // A run stopped by a close, logoff or shutdown event ends as the system ends such a process.
  if (events.StopEventCame()) {
    events.RunEnded();
    ExitProcess(kStoppedByEvent);
  }
  return status;
}
