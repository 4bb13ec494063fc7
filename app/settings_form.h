#pragma once

#include <string>
#include <string_view>

#include "app/key.h"
#include "convert/conversion_settings.h"
#include "screen/display.h"
#include "screen/text_screen.h"

namespace dirweave {

/// Reads the eight answers at column 30 of rows 4-11 and stores them in `settings`; required
/// answers are asked again until given, the border width is echoed as a number.
void SettingsForm(ConversionSettings& settings, TextScreen& screen, Keyboard& keyboard,
                  Display& display);

/// Reads one answer at the cursor: a line is edited, a line end follows, and the answer rules
/// are applied; a refused line brings "Redo from start" and a fresh read below it.
std::string ReadAnswer(TextScreen& screen, Keyboard& keyboard, Display& display);

}  // namespace dirweave
