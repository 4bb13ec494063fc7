// A second, plain reading of the answer rules, to check the real ones against.
#include "fuzz/answer_oracle.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dirweave::fuzz {

namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';
constexpr int kSignificantDigits = 7;

}  // namespace

std::optional<std::string> ExpectedAnswer(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && line[start] == kBlank) ++start;
  std::string_view rest = line.substr(start);
  if (!rest.empty() && rest.front() == kQuote) {
    const std::size_t close = rest.find(kQuote, 1);
    if (close == std::string_view::npos) return std::string(rest.substr(1));
    for (char after : rest.substr(close + 1)) {
      if (after != kBlank) return std::nullopt;
    }
    return std::string(rest.substr(1, close - 1));
  }
  if (line.find(',') != std::string_view::npos) return std::nullopt;
  while (!rest.empty() && rest.back() == kBlank) rest.remove_suffix(1);
  return std::string(rest);
}

std::string ExpectedEcho(float value) {
  std::string text(1, std::signbit(value) && value != 0 ? '-' : kBlank);
  if (value == 0) return text + "0 ";

  // The exact decimal expansion: every finite float has fewer than 120 significant digits.
  char expansion[200];
  std::snprintf(expansion, sizeof expansion, "%.119e", std::fabs(static_cast<double>(value)));
  std::string digits(1, expansion[0]);
  const char* at = expansion + 2;
  while (*at != 'e') digits += *at++;
  int power = std::atoi(at + 1) + 1;  // value = 0.digits x 10^power

  std::string kept = digits.substr(0, kSignificantDigits);
  if (digits[kSignificantDigits] >= '5') {
    int i = kSignificantDigits - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
      kept[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      kept = "1" + kept.substr(0, kSignificantDigits - 1);
      ++power;
    } else {
      ++kept[static_cast<std::size_t>(i)];
    }
  }
  while (kept.back() == '0') kept.pop_back();
  const int count = static_cast<int>(kept.size());
  const int last = power - count;

  if (last >= -7 && last <= 7 && power <= 7) {
    if (power >= count) {
      text += kept + std::string(static_cast<std::size_t>(power - count), '0');
    } else if (power >= 1) {
      text += kept.substr(0, static_cast<std::size_t>(power)) + "." +
              kept.substr(static_cast<std::size_t>(power));
    } else {
      text += "." + std::string(static_cast<std::size_t>(-power), '0') + kept;
    }
  } else {
    text += kept.substr(0, 1);
    if (count > 1) text += "." + kept.substr(1);
    const int exponent = power - 1;
    char tail[8];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    text += tail;
  }
  return text + " ";
}

}  // namespace dirweave::fuzz
