#include "posix/posix_clock.h"

#include <ctime>

#include "errors/error_numbers.h"
#include "errors/run_error.h"

namespace dirweave {

LocalDate PosixClock::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || ::localtime_r(&now, &local) == nullptr) {
    throw RunError(error_number::kIllegalCall);
  }
  return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace dirweave
