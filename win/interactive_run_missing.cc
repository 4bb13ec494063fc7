// The run on the console, in a program built without the console's keyboard and display.

#include <cstdio>

#include "win/interactive_run.h"

namespace dirweave {

namespace {

/// The status of a run that could not be made, as after an unexpected failure.
constexpr int kNotBuilt = 70;

}  // namespace

int RunOnConsole(FileSystem&, Clock&, ControlEvents&) {
  std::fputs(
      "dirweave: the interactive console form is not built in this program; "
      "redirect standard input from an answers file\n",
      stderr);
  return kNotBuilt;
}

std::function<void()> ClosingWaitOfConsole(ControlEvents&) { return {}; }

}  // namespace dirweave
