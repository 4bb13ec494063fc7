// A clock that always gives one date.
#pragma once

#include "convert/clock.h"

namespace dirweave::test {

/// A clock that always gives one date, the example run's 7 March 2024 unless told another,
/// and counts how often it is read.
class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalDate date = LocalDate{2024, 3, 7}) : date_(date) {}

  LocalDate Today() override {
    ++readings;
    return date_;
  }

  /// How many times Today was called.
  int readings = 0;

 private:
  LocalDate date_;
};

}  // namespace dirweave::test
