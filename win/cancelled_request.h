#pragma once

// A file request that a control event ended: the stop, or the request made again.

#include <cstdint>

#include "errors/program_stop.h"

namespace dirweave {

/// For a read, write or store of a file that failed with the Win32 error `error`: when a
/// control event cancelled it (ERROR_OPERATION_ABORTED) and a stop is pending, throws
/// ProgramStop with that stop, never an error number; when none is pending (an event the run
/// has dealt with) returns true, and the request is made again. False for any other error.
bool CancelledByEvent(std::uint32_t error, const StopRequest& stops);

}  // namespace dirweave
