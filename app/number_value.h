#pragma once

#include <string_view>

namespace dirweave {

/// The number the leading part of `text` spells, as a double; 0 when there is none.
/// RunError 13 for a type mark not allowed after the number, 6 beyond the double range.
double NumberValue(std::string_view text);

/// `value` rounded to the nearest single-precision number. RunError 6 when it overflows.
float RoundToSingle(double value);

}  // namespace dirweave
