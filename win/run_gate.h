#pragma once

// The run's hold on its own state, which its thread lets go only while it waits in a request.

#include "win/windows_api.h"

namespace dirweave {

/// The gate of the run's state: the run's thread holds it from Enter to Leave, except while it
/// waits in a request that may never end (a BlockingRequest). Another thread that takes it
/// then may end the run itself: the run's thread, when its request ends, waits to take the
/// gate back and so goes no further. One run's thread at a time in a process.
namespace run_gate {

/// Makes the calling thread the run's thread, holding the gate.
void Enter();
/// The run's thread lets the gate go for good.
void Leave();
/// From another thread: takes the gate within `milliseconds`; true when it was taken.
bool TakeWithin(DWORD milliseconds);
/// Gives back the gate that TakeWithin took.
void GiveBack();
/// True when the run's thread waits in a request on `handle` and the caller is not that thread:
/// a thread that holds the gate must leave that handle alone (no request, no close).
bool InUseByTheRun(HANDLE handle);

}  // namespace run_gate

/// A request of the run's thread that may wait without end (a read or write of a pipe or a
/// device, a store of the page): lets the gate go for its time, and takes it back after it.
/// Does nothing on any other thread.
class BlockingRequest {
 public:
  explicit BlockingRequest(HANDLE handle);
  /// Waits for the gate, for good when another thread has taken it.
  ~BlockingRequest();
  BlockingRequest(const BlockingRequest&) = delete;
  BlockingRequest& operator=(const BlockingRequest&) = delete;

 private:
  bool letGo_;
};

}  // namespace dirweave
