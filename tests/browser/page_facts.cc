/*
 * Turns the serialised DOM of the facts page into a map from key to value and answers lookups from
 * that map alone. The text of the facts element is cut out and read line by line: up to the first
 * blank is the key, the rest is the percent-encoded value. A DOM without that element gives an
 * object with no facts, for which Complete() is false.
 */
#include "tests/browser/page_facts.h"

#include <charconv>
#include <sstream>

namespace dirweave::browser {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

/// Undoes the URI encoding of one value (encodeURIComponent leaves only safe bytes and %XX).
std::string Decode(const std::string& encoded) {
  std::string decoded;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    // Both digits must lie inside the string: "%41" becomes 'A' (4 * 16 + 1 = 65), while a cut-off
    // "%4" at the end is copied as it stands.
    if (encoded[i] == '%' && i + 2 < encoded.size() && HexDigit(encoded[i + 1]) >= 0 &&
        HexDigit(encoded[i + 2]) >= 0) {
      decoded += static_cast<char>(HexDigit(encoded[i + 1]) * 16 + HexDigit(encoded[i + 2]));
      i += 2;
    } else {
      decoded += encoded[i];
    }
  }
  return decoded;
}

/// The text of the facts element in the serialised DOM.
std::string FactsText(const std::string& dom) {
  const std::string open = "<pre id=\"facts\">";
  const std::size_t start = dom.find(open);
  if (start == std::string::npos) return "";
  const std::size_t end = dom.find("</pre>", start);
  if (end == std::string::npos) return "";
  return dom.substr(start + open.size(), end - start - open.size());
}

}  // namespace

PageFacts PageFacts::FromDom(const std::string& dom) {
  PageFacts result;
  std::istringstream lines(FactsText(dom));
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t blank = line.find(' ');
    // A line without a blank gives no fact, while a key followed by a blank and nothing else gives
    // an empty value. When a key comes twice, the later line wins.
    if (blank == std::string::npos) continue;
    result.facts_[line.substr(0, blank)] = Decode(line.substr(blank + 1));
  }
  return result;
}

std::string PageFacts::Get(const std::string& key) const {
  const auto found = facts_.find(key);
  return found == facts_.end() ? "<no fact " + key + ">" : found->second;
}

int PageFacts::Number(const std::string& key) const {
  const auto found = facts_.find(key);
  if (found == facts_.end()) return -1;
  int value = -1;
  const std::string& text = found->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "12px" gives -1 although from_chars reads 12 from it.
  return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

std::string PageFacts::Dump() const {
  std::string text;
  for (const auto& [key, value] : facts_) text += key + " = [" + value + "]\n";
  return text;
}

}  // namespace dirweave::browser
