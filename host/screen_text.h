#pragma once

#include <string>

#include "host/charset.h"
#include "screen/text_screen.h"

namespace dirweave {

/// The screen as 25 plain text lines in `charset`, each without its trailing blanks and ended
/// by a line feed; no control sequences.
std::string ScreenAsText(const TextScreen& screen, Charset charset);

}  // namespace dirweave
