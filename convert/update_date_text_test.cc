// The date text of the caption for days, months and years.
#include "convert/update_date_text.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/testing/fixed_clock.h"
#include "errors/run_error.h"
#include "errors/testing/error_of.h"
#include "testing/case_name.h"

namespace dirweave {
namespace {

using test::FixedClock;

struct DateCase {
  LocalDate date;
  std::string text;
};

class UpdateDateTextTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(UpdateDateTextTest, BuildsOrdinalMonthNameAndYear) {
  FixedClock clock(GetParam().date);
  EXPECT_EQ(UpdateDateText(clock), GetParam().text);
  EXPECT_EQ(clock.readings, 1);
}

INSTANTIATE_TEST_SUITE_P(DaysAndMonths, UpdateDateTextTest,
                         ::testing::Values(DateCase{{2025, 1, 1}, "1st of January 2025"},
                                           DateCase{{2024, 2, 2}, "2nd of Febuary 2024"},
                                           DateCase{{2024, 3, 3}, "3rd of March 2024"},
                                           DateCase{{2024, 4, 4}, "4th of April 2024"},
                                           DateCase{{2024, 5, 11}, "11th of May 2024"},
                                           DateCase{{2024, 6, 12}, "12th of June 2024"},
                                           DateCase{{2024, 7, 13}, "13th of July 2024"},
                                           DateCase{{2024, 8, 20}, "20th of August 2024"},
                                           DateCase{{2024, 9, 21}, "21st of September 2024"},
                                           DateCase{{2024, 10, 22}, "22nd of October 2024"},
                                           DateCase{{2024, 11, 23}, "23rd of November 2024"},
                                           DateCase{{2024, 12, 31}, "31st of December 2024"},
                                           DateCase{{2024, 3, 7}, "7th of March 2024"},
                                           DateCase{{2024, 6, 30}, "30th of June 2024"},
                                           DateCase{{987, 1, 10}, "10th of January 0987"}),
                         test::NamedBy([](const DateCase& c) { return c.text; }));

TEST(UpdateDateText, RefusesADateNoCalendarHas) {
  for (const LocalDate date : {LocalDate{2024, 0, 1}, LocalDate{2024, 13, 1}, LocalDate{2024, 1, 0},
                               LocalDate{2024, 1, 32}}) {
    FixedClock clock(date);
    ASSERT_EQ(test::ErrorOf([&] { UpdateDateText(clock); }), 5)
        << date.month << "/" << date.day << " was accepted";
  }
}

}  // namespace
}  // namespace dirweave
