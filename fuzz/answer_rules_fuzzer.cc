// Fuzz target: arbitrary lines through the answer rules, the border width's number reading,
// the rounding to single precision and the echo text. Each is checked against a plain second
// reading of its rules where one exists, and against the properties of its result otherwise.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "app/answer_rules.h"
#include "app/format_single.h"
#include "app/number_value.h"
#include "errors/run_error.h"
#include "fuzz/answer_oracle.h"
#include "fuzz/require.h"

namespace dirweave::fuzz {
namespace {

constexpr int kOverflow = 6;
constexpr int kTypeMismatch = 13;

/// NumberValue of `text`, or the number of the RunError it raised: 6 or 13, nothing else.
struct Reading {
  bool failed = false;
  int error = 0;
  double value = 0;
  friend bool operator==(const Reading& a, const Reading& b) {
    return a.failed == b.failed && a.error == b.error &&
           (a.failed || std::memcmp(&a.value, &b.value, sizeof a.value) == 0);
  }
};

Reading Read(std::string_view text) {
  Reading reading;
  try {
    reading.value = NumberValue(text);
    Require(std::isfinite(reading.value), "NumberValue gave a value that is not finite");
  } catch (const RunError& error) {
    Require(error.number() == kOverflow || error.number() == kTypeMismatch,
            "NumberValue raised a RunError other than 6 or 13");
    reading.failed = true;
    reading.error = error.number();
  }
  return reading;
}

bool OnlyDigits(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty() || text.size() > 15) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void CheckAnswer(std::string_view line) {
  const std::optional<std::string> answer = AnswerFromLine(line);
  const std::optional<std::string> expected = ExpectedAnswer(line);
  Require(answer.has_value() == expected.has_value(),
          "AnswerFromLine refused or accepted a line against the answer rules");
  if (answer) Require(*answer == *expected, "AnswerFromLine gave another answer");
}

void CheckNumber(std::string_view text) {
  const Reading reading = Read(text);
  Require(reading == Read(text), "NumberValue gave two results for one text");
  if (OnlyDigits(text)) {
    Require(!reading.failed && reading.value == std::strtod(std::string(text).c_str(), nullptr),
            "NumberValue misread a plain whole number");
  }
  // Blanks stand for nothing in a decimal number; the based forms and type marks are left out.
  if (text.find_first_of("&%!#") == std::string_view::npos) {
    std::string packed;
    for (char c : text) {
      if (c != ' ') packed += c;
    }
    Require(reading == Read(packed), "blanks changed the number NumberValue read");
  }
  if (reading.failed) return;

  const float expected = static_cast<float>(reading.value);
  try {
    const float rounded = RoundToSingle(reading.value);
    Require(!std::isinf(expected), "RoundToSingle took a value beyond the single range");
    Require(std::memcmp(&rounded, &expected, sizeof rounded) == 0,
            "RoundToSingle did not round to the nearest single");
  } catch (const RunError& error) {
    Require(error.number() == kOverflow, "RoundToSingle raised a RunError other than 6");
    Require(std::isinf(expected), "RoundToSingle refused a value within the single range");
  }
}

void CheckEcho(float value) {
  const std::string echo = FormatSingle(value);
  Require(echo.size() >= 3, "the echo is too short for sign, digit and blank");
  Require(echo.back() == ' ' && echo[echo.size() - 2] != ' ',
          "the echo does not end in exactly one blank");
  Require(echo.front() == (value < 0 ? '-' : ' '), "the echo's sign character is wrong");
  for (std::size_t i = 1; i + 1 < echo.size(); ++i) {
    Require(std::strchr("0123456789.E+-", echo[i]) != nullptr && echo[i] != '\0',
            "the echo holds a character that is not part of a number");
  }
  // Values below the smallest normal single follow the same rules (9.999946E-41).
  const std::string expected = ExpectedEcho(value);
  if (echo != expected) {
    std::fprintf(stderr, "echo of %.9g: \"%s\", expected \"%s\"\n", static_cast<double>(value),
                 echo.c_str(), expected.c_str());
  }
  Require(echo == expected, "FormatSingle gave another echo text");
}

}  // namespace
}  // namespace dirweave::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dirweave::fuzz;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  CheckAnswer(line);
  CheckNumber(line);
  if (auto answer = dirweave::AnswerFromLine(line)) CheckNumber(*answer);
  // The echo of whatever the line reads as, and of the first four bytes taken as a float.
  try {
    CheckEcho(dirweave::RoundToSingle(dirweave::NumberValue(line)));
  } catch (const dirweave::RunError&) {
  }
  if (size >= sizeof(float)) {
    float value;
    std::memcpy(&value, data, sizeof value);
    if (std::isfinite(value)) CheckEcho(value);
  }
  return 0;
}
