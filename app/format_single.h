#pragma once

#include <string>

namespace dirweave {

/// The echo text of a single-precision value: the sign character ("-" below zero, otherwise a
/// blank, also for negative zero), the number and one trailing blank.
///
/// The exact decimal value of `value` is rounded to 7 significant digits, half-way cases up,
/// and trailing zeros are dropped. With p the power of ten of the first digit plus one and e
/// that of the last digit, plain notation is used when e is -7 to 7 and p at most 7 ("500",
/// "2.5", ".0000001"), otherwise exponent notation ("1E+07", "1.234568E-02"). Values below the
/// smallest normal single follow the same rules ("9.999946E-41"). Zero is written as "0".
/// RoundToSingle never gives infinity or NaN; should one come here it is written as "INF"/"NAN".
std::string FormatSingle(float value);

}  // namespace dirweave
