#pragma once

#include <string>

#include "app/key.h"
#include "screen/display.h"
#include "screen/text_screen.h"

namespace dirweave {

/// Lets the operator type one line of up to 255 characters from the cursor, with the PC
/// editing keys, and returns it when Enter is pressed. The cursor then stands where it stood at
/// Enter. On the break key writes "*Break*" at the cursor and throws ProgramStop; RunError 62
/// when redirected input ends.
std::string EditLine(TextScreen& screen, Keyboard& keyboard, Display& display);

}  // namespace dirweave
