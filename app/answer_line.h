#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "screen/key.h"

namespace dirweave {

/// The state of one edit: the text typed so far, the index at which the next character goes,
/// and the mode. A fresh line is empty, with the cursor at 0, in overwrite mode.
struct AnswerLine {
  static constexpr std::size_t kMaxLength = 255;

  std::string text;         ///< 0 to kMaxLength bytes of code page 437
  std::size_t cursor = 0;   ///< 0 to text.size()
  bool insertMode = false;  ///< false: overwrite mode
};

/// What one key did to an AnswerLine, for the caller to show.
struct KeyEffect {
  bool finished = false;  ///< Enter: the edit is over
  bool stop = false;      ///< the break key: the program is to stop
  bool bell = false;      ///< the key was refused (or is one that only rings)
  /// Set when the text changed: the first index whose character may differ.
  std::optional<std::size_t> changedFrom;
};

/// Applies one key of the editing table to `line`; nothing is shown here. The keys kEnter to
/// kCtrlEnter and kBreak first leave insert mode. A key that would make the text longer than
/// kMaxLength changes nothing and rings. A word is a run of A-Z, a-z and 0-9.
KeyEffect ApplyKey(AnswerLine& line, Key key);

}  // namespace dirweave
