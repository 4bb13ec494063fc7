// The system's clock on Windows: the local date from GetLocalTime.

#include "convert/clock.h"
#include "win/windows_api.h"

namespace dirweave {

LocalDate SystemClock::Today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return LocalDate{now.wYear, now.wMonth, now.wDay};
}

}  // namespace dirweave
