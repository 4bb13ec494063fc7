// The date text of the caption, such as 7th of March 2024.
#pragma once

#include <string>

#include "convert/clock.h"

namespace dirweave {

/// The date text of the page caption, such as "7th of March 2024": the day as an English
/// ordinal, "of", the month name ("Febuary" for February) and the year in four digits, all from
/// one reading of `clock`. RunError 5 when the clock gives no valid date (month 1-12, day 1-31,
/// year 0-9999).
std::string UpdateDateText(Clock& clock);

}  // namespace dirweave
