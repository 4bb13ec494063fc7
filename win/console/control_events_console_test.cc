// Tests of the control events in a real console: events that the console itself sends.

#include <gtest/gtest.h>

#include "win/control_events.h"

namespace dirweave {
namespace {

/// Asks `events` until the break key is pending, for up to five seconds.
bool BreakArrives(const ControlEvents& events) {
  for (int look = 0; look < 500; ++look) {
    if (events.Pending() == StopCause::kBreakKey) return true;
    Sleep(10);
  }
  return false;
}

TEST(ControlEventsInAConsole, CtrlCReachesAProcessStartedWithItIgnored) {
  // As a process started with Ctrl+C ignored (CREATE_NEW_PROCESS_GROUP, start /b) has it.
  ASSERT_TRUE(SetConsoleCtrlHandler(nullptr, TRUE));
  ControlEvents events;
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
  EXPECT_TRUE(BreakArrives(events)) << "Ctrl+C was ignored";
  events.RunEnded();
}

}  // namespace
}  // namespace dirweave
