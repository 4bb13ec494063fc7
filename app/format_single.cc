#include "app/format_single.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dirweave {

namespace {

constexpr std::size_t kSignificantDigits = 7;
constexpr int kPlainLimit = 7;

/// A positive number as 0.digits x 10^power, with no trailing zero in `digits`.
struct Decimal {
  std::string digits;
  int power = 0;
};

/// The exact decimal expansion of a positive finite float. Every float, widened to double, has
/// fewer than 120 significant decimal digits, and the C library prints them exactly.
Decimal ExactDigits(float magnitude) {
  char printed[160];
  std::snprintf(printed, sizeof printed, "%.119e", static_cast<double>(magnitude));
  Decimal exact;
  const char* at = printed;
  for (; *at != 'e'; ++at) {
    if (*at != '.') exact.digits += *at;
  }
  exact.power = std::atoi(at + 1) + 1;
  return exact;
}

/// `exact` rounded to 7 significant digits, half-way cases up, trailing zeros dropped.
Decimal Rounded(Decimal exact) {
  const bool up = exact.digits[kSignificantDigits] >= '5';
  exact.digits.resize(kSignificantDigits);
  if (up) {
    std::size_t at = kSignificantDigits;
    while (at > 0 && exact.digits[at - 1] == '9') exact.digits[--at] = '0';
    if (at == 0) {
      exact.digits.insert(exact.digits.begin(), '1');
      exact.digits.pop_back();
      ++exact.power;
    } else {
      ++exact.digits[at - 1];
    }
  }
  while (exact.digits.back() == '0') exact.digits.pop_back();
  return exact;
}

std::string Zeros(int count) { return std::string(static_cast<std::size_t>(count), '0'); }

std::string PlainNotation(const Decimal& number) {
  const int count = static_cast<int>(number.digits.size());
  if (number.power >= count) return number.digits + Zeros(number.power - count);
  if (number.power >= 1) {
    std::string text = number.digits;
    text.insert(static_cast<std::size_t>(number.power), 1, '.');
    return text;
  }
  return "." + Zeros(-number.power) + number.digits;
}

std::string ExponentNotation(const Decimal& number) {
  std::string text(1, number.digits.front());
  if (number.digits.size() > 1) text += "." + number.digits.substr(1);
  const int exponent = number.power - 1;
  std::string digits = std::to_string(std::abs(exponent));
  if (digits.size() < 2) digits.insert(0, 1, '0');
  return text + "E" + (exponent < 0 ? "-" : "+") + digits;
}

std::string Notation(const Decimal& number) {
  const int lastDigitPower = number.power - static_cast<int>(number.digits.size());
  const bool plain = lastDigitPower >= -kPlainLimit && lastDigitPower <= kPlainLimit &&
                     number.power <= kPlainLimit;
  return plain ? PlainNotation(number) : ExponentNotation(number);
}

}  // namespace

std::string FormatSingle(float value) {
  const std::string sign = value < 0 ? "-" : " ";
  if (value == 0) return sign + "0 ";
  if (!std::isfinite(value)) return sign + (std::isnan(value) ? "NAN " : "INF ");
  return sign + Notation(Rounded(ExactDigits(std::fabs(value)))) + " ";
}

}  // namespace dirweave
