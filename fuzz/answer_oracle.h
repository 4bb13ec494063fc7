// A second, plain reading of the answer rules, to check the real ones against.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dirweave::fuzz {

/// A second, deliberately plain reading of the answer rules, to check the real ones against:
/// leading blanks skipped; "quoted" up to the next double quote or the end, then only blanks;
/// plain: no comma anywhere, trailing blanks dropped. Nothing when the line is refused.
std::optional<std::string> ExpectedAnswer(std::string_view line);

/// The echo text of a finite single-precision value, worked out on its exact decimal
/// expansion: sign character, 7 significant digits rounded half up, plain or exponent
/// notation, one trailing blank.
std::string ExpectedEcho(float value);

}  // namespace dirweave::fuzz
