// The local date, read from the host's clock or from a test's fixed clock.
#pragma once

namespace dirweave {

/// A calendar date in local time.
struct LocalDate {
  int year = 0;   ///< four digits
  int month = 0;  ///< 1-12
  int day = 0;    ///< 1-31
};

/// Where the program reads the current local date.
class Clock {
 public:
  virtual ~Clock() = default;
  /// The current local date, read once per call.
  virtual LocalDate Today() = 0;
};

}  // namespace dirweave
