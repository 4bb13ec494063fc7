// Trying a busy file again, on the system's clock.

#include "win/busy_file_retry.h"

#include "win/windows_api.h"

namespace dirweave {

namespace {

class SystemClockAndSleep final : public RetryClock {
 public:
  std::chrono::milliseconds Now() const override {
    return std::chrono::milliseconds(GetTickCount64());
  }
  void Pause(std::chrono::milliseconds span) override { Sleep(static_cast<DWORD>(span.count())); }
};

/// True for the Win32 errors of a file that another program holds for a moment.
bool IsBusyFileError(std::uint32_t error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_USER_MAPPED_FILE;
}

}  // namespace

RetryClock& WindowsRetryClock() {
  static SystemClockAndSleep clock;
  return clock;
}

std::uint32_t TryWhileBusy(const std::function<std::uint32_t()>& attempt, RetryClock& clock,
                           const StopRequest& stops) {
  const std::chrono::milliseconds first = clock.Now();
  for (;;) {
    stops.ThrowIfPending();
    const std::uint32_t error = attempt();
    if (!IsBusyFileError(error) || clock.Now() - first >= kBusyRetryLimit) return error;
    clock.Pause(kBusyRetryPause);
  }
}

}  // namespace dirweave
