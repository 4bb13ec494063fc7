#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dirweave::terminals {

/// One thing the operator does: type text, press a key (xdotool's name for it, with
/// modifiers: "ctrl+Left"), or wait.
struct Step {
  enum class Kind { kType, kKey, kPause };
  Kind kind;
  std::string what;  ///< the text, the key, or the milliseconds
};

/// A key that a terminal set-up cannot send as the case needs it, and why.
struct TerminalLimit {
  std::string terminal;
  std::string reason;
};

/// One case of the key table: what is pressed in a fresh answer, and what comes of it.
struct KeyCase {
  KeyCase(std::string name_, std::vector<Step> steps_, std::string answer_, int bells_ = 0,
          bool endsAnswer_ = false, std::vector<TerminalLimit> limits_ = {})
      : name(std::move(name_)),
        steps(std::move(steps_)),
        answer(std::move(answer_)),
        bells(bells_),
        endsAnswer(endsAnswer_),
        limits(std::move(limits_)) {}

  std::string name;
  std::vector<Step> steps;
  /// The answer the page holds afterwards, as code page 437 bytes.
  std::string answer;
  /// How often the bell sounds.
  int bells;
  /// The last step ends the answer itself (otherwise Enter follows the steps).
  bool endsAnswer;
  std::vector<TerminalLimit> limits;
};

/// The editing cases: each fills one answer of a run.
const std::vector<KeyCase>& EditingCases();
/// The cases that end the program with the break key (their answer is unused).
const std::vector<KeyCase>& BreakCases();

/// Why `terminal` cannot run the case, or nothing when it can.
std::optional<std::string> LimitOf(const KeyCase& keyCase, const std::string& terminal);

}  // namespace dirweave::terminals
