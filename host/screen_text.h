#pragma once

#include <string>

#include "host/charset.h"
#include "screen/text_screen.h"

namespace dirweave {

/// How the lines of a text file end: LF on POSIX systems, CR LF on Windows.
enum class LineEnd { kLf, kCrLf };

/// The screen as 25 plain text lines in `charset`, each without its trailing blanks and ended
/// by `lineEnd`; no control sequences.
std::string ScreenAsText(const TextScreen& screen, Charset charset, LineEnd lineEnd);

/// Row `row` (1-25) of the screen as UTF-16 text without its trailing blanks and without a line
/// end: each glyph is the Unicode character that shows it (Cp437ToUnicode), and every one of
/// them lies in UTF-16's first plane.
std::u16string ScreenRowAsUtf16(const TextScreen& screen, int row);

}  // namespace dirweave
