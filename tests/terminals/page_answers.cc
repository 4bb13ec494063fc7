#include "tests/terminals/page_answers.h"

#include <cstdint>

#include "chars/cp437.h"

namespace dirweave::terminals {

namespace {

/// The text between the first `before` and the next `after`.
std::optional<std::string> Between(const std::string& page, const std::string& before,
                                   const std::string& after) {
  const std::size_t start = page.find(before);
  if (start == std::string::npos) return std::nullopt;
  const std::size_t from = start + before.size();
  const std::size_t end = page.find(after, from);
  if (end == std::string::npos) return std::nullopt;
  return page.substr(from, end - from);
}

/// `text` with each numeric character reference of a code page 437 character turned back into
/// that character's byte, as the answer was typed; the page writes every answer character
/// beyond printable ASCII that way.
std::string TypedBytes(const std::string& text) {
  std::string typed;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find(';', at);
    if (text.compare(at, 2, "&#") == 0 && end != std::string::npos && end > at + 2) {
      const std::string digits = text.substr(at + 2, end - at - 2);
      if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 7) {
        const auto byte = Cp437FromUnicode(static_cast<char32_t>(std::stoul(digits)));
        if (byte) {
          typed += static_cast<char>(*byte);
          at = end + 1;
          continue;
        }
      }
    }
    typed += text[at++];
  }
  return typed;
}

}  // namespace

std::optional<PageAnswers> ReadPageAnswers(const std::string& page, const std::string& firstEntry) {
  const auto title = Between(page, "<TITLE>", "</TITLE>\r\n");
  const auto picture = Between(page, "<BODY BACKGROUND=\"", "\">\r\n");
  const auto reference = Between(page, "<a href=\"", firstEntry + "\">");
  const auto back = Between(page, "Go back to <a HREF=\"", "</a></i></b>");
  if (!title || !picture || !reference || !back) return std::nullopt;
  const std::size_t split = back->find("\">");
  if (split == std::string::npos) return std::nullopt;
  return PageAnswers{TypedBytes(*title), TypedBytes(*picture), TypedBytes(*reference),
                     TypedBytes(back->substr(split + 2)), TypedBytes(back->substr(0, split))};
}

}  // namespace dirweave::terminals
