#include "tests/terminals/page_answers.h"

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

}  // namespace

std::optional<PageAnswers> ReadPageAnswers(const std::string& page, const std::string& firstEntry) {
  const auto title = Between(page, "<TITLE>", "</TITLE>\r\n");
  const auto picture = Between(page, "<BODY BACKGROUND=\"", "\">\r\n");
  const auto reference = Between(page, "<a href=\"", firstEntry + "\">");
  const auto back = Between(page, "Go back to <a HREF=\"", "</a></i></b>");
  if (!title || !picture || !reference || !back) return std::nullopt;
  const std::size_t split = back->find("\">");
  if (split == std::string::npos) return std::nullopt;
  return PageAnswers{*title, *picture, *reference, back->substr(split + 2), back->substr(0, split)};
}

}  // namespace dirweave::terminals
