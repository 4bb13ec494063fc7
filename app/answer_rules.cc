/*
 * Decides whether a typed line is an acceptable answer and cuts it down to the part that counts.
 * Leading blanks go first, and the next character then selects the quoted or the plain rule.
 */
#include "app/answer_rules.h"

namespace dirweave {

namespace {

// Only the space counts as blank; a tab is kept as part of the answer.
constexpr char kBlank = ' ';
constexpr char kQuote = '"';
constexpr char kComma = ',';

std::string_view WithoutLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlank);
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(kBlank);
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

/// `rest` starts after the opening double quote.
std::optional<std::string> QuotedAnswer(std::string_view rest) {
  const std::size_t close = rest.find(kQuote);
  // Without a closing quote the rest is taken whole, trailing blanks and commas included.
  if (close == std::string_view::npos) return std::string(rest);
  if (!WithoutLeadingBlanks(rest.substr(close + 1)).empty()) return std::nullopt;
  return std::string(rest.substr(0, close));
}

std::optional<std::string> PlainAnswer(std::string_view rest) {
  if (rest.find(kComma) != std::string_view::npos) return std::nullopt;
  return std::string(WithoutTrailingBlanks(rest));
}

}  // namespace

std::optional<std::string> AnswerFromLine(std::string_view line) {
  const std::string_view rest = WithoutLeadingBlanks(line);
  // A quote further inside the line is an ordinary character.
  if (!rest.empty() && rest.front() == kQuote) return QuotedAnswer(rest.substr(1));
  return PlainAnswer(rest);
}

}  // namespace dirweave
