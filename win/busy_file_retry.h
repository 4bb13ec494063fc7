#pragma once

// Opening a file that another program holds for a moment: the tries again and what they wait by.

#include <chrono>
#include <cstdint>
#include <functional>

#include "errors/program_stop.h"

namespace dirweave {

/// How long a busy file is tried again, counted from the first try, and the pause between tries.
inline constexpr std::chrono::milliseconds kBusyRetryLimit{2000};
inline constexpr std::chrono::milliseconds kBusyRetryPause{50};

/// The time and the pauses that the tries of a busy file go by.
class RetryClock {
 public:
  virtual ~RetryClock() = default;
  /// The time now, on a clock that never goes back.
  virtual std::chrono::milliseconds Now() const = 0;
  /// Waits `span` before the next try.
  virtual void Pause(std::chrono::milliseconds span) = 0;
};

/// The system's clock (GetTickCount64) and pauses (Sleep); it holds nothing.
RetryClock& WindowsRetryClock();

/// Makes `attempt` (which returns 0 or the Win32 error that ended it) until it ends otherwise
/// than busy (a sharing or lock violation, or a section of the file that another program
/// maps: a virus scanner, an indexer, a sync client hold a file for a moment), or until
/// kBusyRetryLimit has passed since the first try, pausing kBusyRetryPause between tries; asks
/// `stops` before every try and after every pause (ProgramStop). Returns the error of the last try,
/// 0 when it succeeded.
std::uint32_t TryWhileBusy(const std::function<std::uint32_t()>& attempt, RetryClock& clock,
                           const StopRequest& stops);

}  // namespace dirweave
