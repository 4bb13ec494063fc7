#include "win/windows_clock.h"

#include <gtest/gtest.h>

#include "convert/testing/calendar_date.h"

namespace dirweave {
namespace {

TEST(WindowsClock, GivesADateOfTheCalendar) {
  WindowsClock clock;
  ExpectACalendarDate(clock.Today());
}

}  // namespace
}  // namespace dirweave
