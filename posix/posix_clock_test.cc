#include "posix/posix_clock.h"

#include <gtest/gtest.h>

#include "convert/testing/calendar_date.h"

namespace dirweave {
namespace {

TEST(PosixClock, GivesADateOfTheCalendar) {
  PosixClock clock;
  ExpectACalendarDate(clock.Today());
}

}  // namespace
}  // namespace dirweave
