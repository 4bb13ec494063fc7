#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dirweave {

/// The answer a typed line gives: leading blanks skipped; a quoted answer runs to the next
/// double quote (or the line's end) and only blanks may follow it; a plain answer loses its
/// trailing blanks and may hold no comma. Empty when the line is refused.
std::optional<std::string> AnswerFromLine(std::string_view line);

}  // namespace dirweave
