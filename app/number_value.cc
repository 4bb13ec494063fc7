#include "app/number_value.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "errors/error_numbers.h"
#include "errors/run_error.h"

namespace dirweave {

namespace {

constexpr char kBlank = ' ';
constexpr char kEnd = '\0';

/// The text being read, one character at a time; past the end it reads as kEnd.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  char Peek() const { return at_ < text_.size() ? text_[at_] : kEnd; }
  char Take() {
    const char c = Peek();
    if (at_ < text_.size()) ++at_;
    return c;
  }
  void SkipBlanks() {
    while (Peek() == kBlank) ++at_;
  }
  /// The next character after blanks, which are passed over.
  char PeekPastBlanks() {
    SkipBlanks();
    return Peek();
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// The digit value of `c` in `base` (8 or 16), or -1 when it is no digit there.
int DigitIn(char c, int base) {
  int digit = -1;
  if (c >= '0' && c <= '9') digit = c - '0';
  if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
  return digit < base ? digit : -1;
}

/// How a number was written, for the type mark that may follow it.
struct Written {
  double value = 0;
  bool wholeForm = true;  ///< no decimal point and no exponent
};

/// Checks the type mark (if any) at the reader against the number before it.
void CheckTypeMark(char mark, const Written& number) {
  if (mark == '%') {
    const bool fitsShort = number.value >= -32768.0 && number.value <= 32767.0;
    if (!number.wholeForm || !fitsShort) throw RunError(error_number::kTypeMismatch);
  }
  if (mark == '&' && !number.wholeForm) throw RunError(error_number::kTypeMismatch);
}

/// Appends the digits at the reader (blanks between them passed over) to `out`.
/// Returns how many there were.
int TakeDigits(Reader& reader, std::string& out) {
  int count = 0;
  while (IsDigit(reader.PeekPastBlanks())) {
    out += reader.Take();
    ++count;
  }
  return count;
}

/// Appends the exponent at the reader (after its E or D) to `out` as "e", sign, digits.
void TakeExponent(Reader& reader, std::string& out) {
  out += 'e';
  const char sign = reader.PeekPastBlanks();
  if (sign == '+' || sign == '-') out += reader.Take();
  if (TakeDigits(reader, out) == 0) out += '0';
}

/// Reads the decimal form. The digits are gathered into a plain number text so that strtod
/// does the correctly rounded conversion.
Written ReadDecimal(Reader& reader) {
  std::string normalized;
  Written number;
  const char sign = reader.PeekPastBlanks();
  if (sign == '+' || sign == '-') normalized += reader.Take();
  int digits = TakeDigits(reader, normalized);
  if (reader.PeekPastBlanks() == '.') {
    normalized += reader.Take();
    number.wholeForm = false;
    digits += TakeDigits(reader, normalized);
  }
  if (digits == 0) return Written{};
  const char exponentMark = reader.PeekPastBlanks();
  if (exponentMark == 'E' || exponentMark == 'e' || exponentMark == 'D' || exponentMark == 'd') {
    reader.Take();
    number.wholeForm = false;
    TakeExponent(reader, normalized);
  }
  number.value = std::strtod(normalized.c_str(), nullptr);
  if (std::isinf(number.value)) throw RunError(error_number::kOverflow);
  CheckTypeMark(reader.PeekPastBlanks(), number);
  return number;
}

/// The 32-bit result of a based number: signed 16-bit when its upper half is zero, signed
/// 32-bit otherwise.
double BasedResult(std::uint32_t bits) {
  if ((bits >> 16) == 0) return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
  return static_cast<std::int32_t>(bits);
}

/// Reads the based form; the reader stands after the "&".
Written ReadBased(Reader& reader) {
  int base = 8;
  const char letter = reader.Peek();
  if (letter == 'H' || letter == 'h') base = 16;
  if (base == 16 || letter == 'O' || letter == 'o') reader.Take();
  std::uint64_t bits = 0;
  for (int digit = DigitIn(reader.Peek(), base); digit >= 0; digit = DigitIn(reader.Peek(), base)) {
    reader.Take();
    bits = bits * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    if (bits > UINT32_MAX) throw RunError(error_number::kOverflow);
  }
  const Written number{BasedResult(static_cast<std::uint32_t>(bits)), true};
  CheckTypeMark(reader.Peek(), number);
  return number;
}

}  // namespace

double NumberValue(std::string_view text) {
  Reader reader(text);
  if (reader.PeekPastBlanks() == '&') {
    reader.Take();
    return ReadBased(reader).value;
  }
  return ReadDecimal(reader).value;
}

float RoundToSingle(double value) {
  // The smallest magnitude that rounds (ties to even) to infinity: FLT_MAX plus half its step.
  const double overflowsAt = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
  if (std::fabs(value) >= overflowsAt) throw RunError(error_number::kOverflow);
  return static_cast<float>(value);
}

}  // namespace dirweave
