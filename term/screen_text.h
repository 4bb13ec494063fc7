#pragma once

#include <string>

#include "screen/text_screen.h"
#include "term/charset.h"

namespace dirweave {

/// The screen as 25 plain text lines in `charset`, each without its trailing blanks and ended
/// by a line feed; no control sequences.
std::string ScreenAsText(const TextScreen& screen, Charset charset);

}  // namespace dirweave
