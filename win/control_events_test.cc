// Tests of the control events: the break key, stop events and the waits they end.

#include "win/control_events.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "errors/testing/error_of.h"
#include "win/run_gate.h"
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

/// The handler's calls in a test: a cancel ends nothing, a pause takes no time, the deadline
/// and the end of the process are only written down; hooks let the test act at each call.
class FakeCalls : public ControlEventCalls {
 public:
  /// The handle TakeThread gives.
  const HANDLE thread = reinterpret_cast<HANDLE>(std::uintptr_t{0x5150});
  /// Called at each CancelWait with its number, from 1.
  std::function<void(int)> onCancel;
  /// Called when the thread that made the ControlEvents pauses (its wait for the handlers).
  std::function<void()> onRunPause;
  /// Called at DropThread.
  std::function<void()> onDrop;
  std::atomic<int> cancels{0};
  std::atomic<bool> insideCancel{false};
  std::atomic<bool> dropped{false};
  std::atomic<bool> usedAfterDrop{false};

  void Register(PHANDLER_ROUTINE) override { runThreadId_ = GetCurrentThreadId(); }
  void Unregister(PHANDLER_ROUTINE) override {}
  HANDLE TakeThread() override { return thread; }
  void DropThread(HANDLE handle) override {
    EXPECT_EQ(handle, thread);
    if (insideCancel) usedAfterDrop = true;
    dropped = true;
    if (onDrop) onDrop();
  }
  void CancelWait(HANDLE handle) override {
    EXPECT_EQ(handle, thread);
    if (dropped) usedAfterDrop = true;
    insideCancel = true;
    const int number = ++cancels;
    if (onCancel) onCancel(number);
    insideCancel = false;
  }
  void Pause(DWORD) override {
    if (GetCurrentThreadId() == runThreadId_ && onRunPause) onRunPause();
  }
  void ArmDeadline(DWORD milliseconds, UINT status) override {
    Note("deadline " + std::to_string(milliseconds) + " " + std::to_string(status));
  }
  void DisarmDeadline() override { Note("disarmed"); }
  void EndProcess(UINT status) override { Note("end " + std::to_string(status)); }

  void Note(const std::string& call) {
    const std::lock_guard<std::mutex> lock(mutex_);
    notes_.push_back(call);
  }
  std::vector<std::string> Notes() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return notes_;
  }

 private:
  std::atomic<DWORD> runThreadId_{0};
  std::mutex mutex_;
  std::vector<std::string> notes_;
};

/// A Win32 event of the test's.
struct Signal {
  Handle event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  void Set() const { SetEvent(event.get()); }
  void Wait() const { WaitForSingleObject(event.get(), INFINITE); }
};

struct WakeCase {
  DWORD event;
  int lookAtCancel;  ///< the run looks at the events during this cancel
  StopCause seen;
};

class WakeTest : public ::testing::TestWithParam<WakeCase> {};

TEST_P(WakeTest, TheRunsLookDuringTheWakeSeesTheEventAndTheWakeGoesOnUntilThatLook) {
  const WakeCase& wake = GetParam();
  FakeCalls calls;
  ControlEvents events(calls);
  // A look before the event sees nothing, and does not count as a look at it.
  EXPECT_EQ(events.Pending(), StopCause::kNone);
  std::atomic<StopCause> seen{StopCause::kNone};
  calls.onCancel = [&](int number) {
    if (number == wake.lookAtCancel) seen = events.Pending();
  };
  EXPECT_TRUE(DeliverLater(wake.event, std::chrono::milliseconds(0)).get());
  EXPECT_EQ(seen.load(), wake.seen);
  EXPECT_EQ(calls.cancels, wake.lookAtCancel)
      << "the wake went on after the look, or gave up before it";
  events.RunEnded();
}

INSTANTIATE_TEST_SUITE_P(Looks, WakeTest,
                         ::testing::Values(WakeCase{CTRL_C_EVENT, 1, StopCause::kBreakKey},
                                           WakeCase{CTRL_C_EVENT, 2, StopCause::kBreakKey},
                                           WakeCase{CTRL_BREAK_EVENT, 5, StopCause::kBreakKey},
                                           WakeCase{CTRL_CLOSE_EVENT, 1, StopCause::kStopRequest}));

TEST(ControlEventsTest, GoingAwayWaitsForAHandlerThatStillUsesTheThreadsHandle) {
  FakeCalls calls;
  auto events = std::make_unique<ControlEvents>(calls);
  Signal handlerInside;
  Signal destructorWaits;
  calls.onCancel = [&](int number) {
    if (number != 1) return;
    handlerInside.Set();
    destructorWaits.Wait();
  };
  // The destructor waits for the handler, or (wrongly) drops the handle at once.
  calls.onRunPause = [&] { destructorWaits.Set(); };
  calls.onDrop = [&] { destructorWaits.Set(); };
  auto delivered = DeliverLater(CTRL_C_EVENT, std::chrono::milliseconds(0));
  handlerInside.Wait();
  events.reset();
  EXPECT_TRUE(delivered.get());
  EXPECT_TRUE(calls.dropped);
  EXPECT_FALSE(calls.usedAfterDrop) << "the thread's handle was closed while a handler used it";
}

/// An ending step that writes down its call, on which thread and while the run's thread was
/// still held in its request on `held`.
class NotingStep : public EndingStep {
 public:
  NotingStep(FakeCalls& calls, std::string name, HANDLE held)
      : calls_(calls), name_(std::move(name)), held_(held) {}
  void FinishElsewhere(StopCause cause) noexcept override {
    calls_.Note(name_ + (cause == StopCause::kBreakKey ? " break" : " stop") +
                (run_gate::InUseByTheRun(held_) ? " while held" : " NOT HELD"));
  }

 private:
  FakeCalls& calls_;
  std::string name_;
  HANDLE held_;
};

struct HeldCase {
  DWORD event;
  std::vector<std::string> notes;
};

class HeldRunTest : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldRunTest, AWakeThatEndsNothingLeavesTheHandlerToEndTheRun) {
  FakeCalls calls;
  test::Pipe pipe;
  Signal ready;
  Signal finish;
  // The run: its thread makes the events, keeps two ending steps and waits in a read of a
  // pipe, which no cancel of these calls ends.
  std::thread run([&] {
    ControlEvents events(calls);
    NotingStep outer(calls, "outer", pipe.readEnd.get());
    NotingStep inner(calls, "inner", pipe.readEnd.get());
    const ScopedEndingStep outerStep(&events.endingSteps(), outer);
    const ScopedEndingStep innerStep(&events.endingSteps(), inner);
    events.SetClosingWait([&calls] { calls.Note("closing wait"); });
    ready.Set();
    char byte = 0;
    DWORD count = 0;
    {
      const BlockingRequest request(pipe.readEnd.get());
      ReadFile(pipe.readEnd.get(), &byte, 1, &count, nullptr);
    }
    calls.Note("run goes on");
    finish.Wait();
  });
  ready.Wait();
  while (!run_gate::InUseByTheRun(pipe.readEnd.get())) Sleep(1);
  EXPECT_TRUE(DeliverLater(GetParam().event, std::chrono::milliseconds(0)).get());
  pipe.Send("x");
  finish.Set();
  run.join();
  EXPECT_EQ(calls.Notes(), GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(Events, HeldRunTest,
                         ::testing::Values(HeldCase{CTRL_C_EVENT,
                                                    {"deadline 200 0", "inner break while held",
                                                     "outer break while held", "disarmed",
                                                     "closing wait", "end 0", "run goes on"}},
                                           HeldCase{
                                               CTRL_CLOSE_EVENT,
                                               {"deadline 1000 3221225786", "inner stop while held",
                                                "outer stop while held", "disarmed",
                                                "end 3221225786", "run goes on"}}));

}  // namespace
}  // namespace dirweave
