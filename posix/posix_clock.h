#pragma once

#include "convert/clock.h"

namespace dirweave {

/// The system's clock in the local time zone (localtime_r).
class PosixClock : public Clock {
 public:
  LocalDate Today() override;
};

}  // namespace dirweave
