// The run's gate: a semaphore of one, the run's thread and the handle it waits on.

#include "win/run_gate.h"

#include <atomic>

namespace dirweave {

namespace {

/// Made once and never closed: a thread may wait on it until the process ends.
HANDLE Gate() {
  static const HANDLE gate = CreateSemaphoreW(nullptr, 1, 1, nullptr);
  return gate;
}

std::atomic<DWORD> runThread{0};
std::atomic<HANDLE> handleInUse{nullptr};

bool OnRunThread() { return runThread != 0 && GetCurrentThreadId() == runThread; }

}  // namespace

namespace run_gate {

void Enter() {
  WaitForSingleObject(Gate(), INFINITE);
  runThread = GetCurrentThreadId();
}

void Leave() {
  if (!OnRunThread()) return;
  runThread = 0;
  ReleaseSemaphore(Gate(), 1, nullptr);
}

bool TakeWithin(DWORD milliseconds) {
  return WaitForSingleObject(Gate(), milliseconds) == WAIT_OBJECT_0;
}

void GiveBack() { ReleaseSemaphore(Gate(), 1, nullptr); }

bool InUseByTheRun(HANDLE handle) {
  return handle != nullptr && handleInUse == handle && !OnRunThread();
}

}  // namespace run_gate

BlockingRequest::BlockingRequest(HANDLE handle) : letGo_(OnRunThread()) {
  if (!letGo_) return;
  handleInUse = handle;
  ReleaseSemaphore(Gate(), 1, nullptr);
}

BlockingRequest::~BlockingRequest() {
  if (!letGo_) return;
  WaitForSingleObject(Gate(), INFINITE);
  handleInUse = nullptr;
}

}  // namespace dirweave
