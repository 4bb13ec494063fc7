#pragma once

#include <string>

#include "convert/clock.h"

namespace dirweave {

/// The date text of the page caption, such as "7th of March 2024", from one reading of `clock`.
std::string UpdateDateText(Clock& clock);

}  // namespace dirweave
