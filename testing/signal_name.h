#pragma once

#include <signal.h>
#include <string.h>

#include <string>

namespace dirweave::test {

/// The name of signal `number` in the letters and digits a test name takes: "SIGTERM", and for
/// the real-time ones "SIGRTMIN", "SIGRTMIN3" (SIGRTMIN+3) ... "SIGRTMAX".
inline std::string SignalName(int number) {
#ifdef SIGRTMIN
  if (number == SIGRTMAX) return "SIGRTMAX";
  if (number >= SIGRTMIN && number < SIGRTMAX) {
    return "SIGRTMIN" + (number == SIGRTMIN ? std::string() : std::to_string(number - SIGRTMIN));
  }
#endif
  const char* abbreviation = sigabbrev_np(number);
  return abbreviation != nullptr ? "SIG" + std::string(abbreviation)
                                 : "SIG" + std::to_string(number);
}

}  // namespace dirweave::test
