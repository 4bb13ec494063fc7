#pragma once

#include <string>

namespace dirweave {

/// The echo text of a single-precision value: sign character, up to 7 significant digits in
/// plain or exponent notation, and one trailing blank.
std::string FormatSingle(float value);

}  // namespace dirweave
