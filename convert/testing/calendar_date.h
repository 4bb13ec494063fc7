// A check that a host's clock gives a date of the calendar.
#pragma once

#include <gtest/gtest.h>

#include "convert/clock.h"

namespace dirweave {

/// Expects `date` to be a day of the calendar from 2024 on.
inline void ExpectACalendarDate(const LocalDate& date) {
  EXPECT_GE(date.year, 2024);
  EXPECT_GE(date.month, 1);
  EXPECT_LE(date.month, 12);
  EXPECT_GE(date.day, 1);
  EXPECT_LE(date.day, 31);
}

}  // namespace dirweave
