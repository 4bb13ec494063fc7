// Tests of the control events: the break key, stop events and the waits they end.

#include "win/control_events.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "errors/testing/error_of.h"
#include "win/testing/pipe.h"
#include "win/windows_file_system.h"
#include "win/windows_redirected_keyboard.h"

namespace dirweave {
namespace {

using test::StopOf;

/// Delivers `event` from another thread, as the system does, once `delay` has passed.
std::future<BOOL> DeliverLater(DWORD event, std::chrono::milliseconds delay) {
  return std::async(std::launch::async, [event, delay] {
    std::this_thread::sleep_for(delay);
    return ControlEvents::OnEvent(event);
  });
}

constexpr std::chrono::milliseconds kSoon{100};

TEST(ControlEventsTest, CtrlCAndCtrlBreakAreTheBreakKey) {
  for (const DWORD event : {DWORD{CTRL_C_EVENT}, DWORD{CTRL_BREAK_EVENT}}) {
    ControlEvents events;
    EXPECT_EQ(events.Pending(), StopCause::kNone);
    EXPECT_TRUE(ControlEvents::OnEvent(event));
    EXPECT_EQ(events.Pending(), StopCause::kBreakKey);
    EXPECT_FALSE(events.StopEventCame());
    EXPECT_TRUE(events.TakeBreak());
    EXPECT_FALSE(events.TakeBreak());
    EXPECT_EQ(events.Pending(), StopCause::kNone);
  }
}

TEST(ControlEventsTest, LeavesOtherEventsToTheSystem) {
  ControlEvents events;
  EXPECT_FALSE(ControlEvents::OnEvent(99));
  EXPECT_EQ(events.Pending(), StopCause::kNone);
}

TEST(ControlEventsTest, TheBreakKeyEndsTheWaitForARedirectedKey) {
  test::Pipe pipe;
  ControlEvents events;
  WindowsRedirectedKeyboard keys(pipe.readEnd.get(), events);
  auto delivered = DeliverLater(CTRL_C_EVENT, kSoon);
  EXPECT_EQ(keys.ReadKey(), Key::Of(KeyKind::kBreak));
  EXPECT_TRUE(delivered.get());
}

TEST(ControlEventsTest, TheBreakKeyEndsAReadThatWaitsForAPipe) {
  const std::wstring name = L"\\\\.\\pipe\\dirweave-test-" + std::to_wstring(GetCurrentProcessId());
  const Handle server(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 512,
                                       512, 0, nullptr));
  ASSERT_TRUE(server.valid());
  ControlEvents events;
  WindowsFileSystem files(events);
  auto listing =
      files.OpenForReading("\\\\.\\pipe\\dirweave-test-" + std::to_string(GetCurrentProcessId()));
  auto delivered = DeliverLater(CTRL_BREAK_EVENT, kSoon);
  char buffer[512];
  EXPECT_EQ(StopOf([&] { listing->Read(buffer, sizeof buffer); }), StopCause::kBreakKey);
  EXPECT_TRUE(delivered.get());
  listing->Close();
}

TEST(ControlEventsTest, ACloseEventStopsTheRunAndWaitsForItsEnd) {
  for (const DWORD event :
       {DWORD{CTRL_CLOSE_EVENT}, DWORD{CTRL_LOGOFF_EVENT}, DWORD{CTRL_SHUTDOWN_EVENT}}) {
    test::Pipe pipe;
    ControlEvents events;
    WindowsRedirectedKeyboard keys(pipe.readEnd.get(), events);
    auto delivered = DeliverLater(event, kSoon);
    EXPECT_EQ(StopOf([&] { keys.ReadKey(); }), StopCause::kStopRequest);
    EXPECT_EQ(events.Pending(), StopCause::kStopRequest);
    EXPECT_TRUE(events.StopEventCame());
    // The handler holds the process until the run has ended.
    EXPECT_EQ(delivered.wait_for(kSoon), std::future_status::timeout);
    events.RunEnded();
    EXPECT_TRUE(delivered.get());
  }
}

}  // namespace
}  // namespace dirweave
