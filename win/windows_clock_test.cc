#include "win/windows_clock.h"

#include <gtest/gtest.h>

namespace dirweave {
namespace {

TEST(WindowsClock, GivesADateOfTheCalendar) {
  WindowsClock clock;
  const LocalDate today = clock.Today();
  EXPECT_GE(today.year, 2024);
  EXPECT_GE(today.month, 1);
  EXPECT_LE(today.month, 12);
  EXPECT_GE(today.day, 1);
  EXPECT_LE(today.day, 31);
}

}  // namespace
}  // namespace dirweave
