#pragma once

#include <string>
#include <string_view>

#include "screen/text_screen.h"

namespace dirweave {

/// Clears the screen and paints the form screen: the framed window with the title line,
/// separator and eight labels, and the contact line. Leaves colour 14 on 1 and the cursor at
/// row 14, column 1. Raises nothing.
void MainScreen(TextScreen& screen, std::string_view versionText);

/// Sets 7 on 0 and moves the cursor to row 15, column 1; changes no cell.
void LeaveMainScreen(TextScreen& screen);

/// The 80-character contact line of row 13: "       To contact author : ", `contactText`
/// (at most 53 characters) and blanks up to 80 characters.
std::string ContactLine(std::string_view contactText);

}  // namespace dirweave
