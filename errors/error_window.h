#pragma once

#include <optional>
#include <string_view>

#include "screen/text_screen.h"

namespace dirweave {

/// Draws the red error window over rows 14-17 with the error number and, for the ten numbers it
/// knows, a one-line meaning on row 16. Afterwards the colour is 7 on 0 and the cursor at row
/// 19, column 1, except for 62 and 76, which leave 14 on 4 and the cursor at row 17, column 1.
/// Rows outside 14-17 are not touched. Raises nothing itself.
///
/// It returns to its caller, which must then run the program's ending path at once (write out
/// and close every open file, give the display back, exit with status 0); nothing else may run
/// in between.
void ErrorWindow(TextScreen& screen, int errorNumber);

/// The meaning line shown for `errorNumber`, exactly as written on row 16 (some end in a
/// blank), or nothing for a number without a meaning line.
std::optional<std::string_view> ErrorMeaning(int errorNumber);

}  // namespace dirweave
