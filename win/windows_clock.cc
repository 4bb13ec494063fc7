// The system's clock on Windows: the local date from GetLocalTime.

#include "win/windows_clock.h"

#include "win/windows_api.h"

namespace dirweave {

LocalDate WindowsClock::Today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return LocalDate{now.wYear, now.wMonth, now.wDay};
}

}  // namespace dirweave
