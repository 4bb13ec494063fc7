// The one rule for a file request that a control event cancelled.

#include "win/cancelled_request.h"

#include "win/windows_api.h"

namespace dirweave {

bool CancelledByEvent(std::uint32_t error, const StopRequest& stops) {
  if (error != ERROR_OPERATION_ABORTED) return false;
  stops.ThrowIfPending();
  return true;
}

}  // namespace dirweave
