#pragma once

#include <map>
#include <string>

namespace dirweave::browser {

/// Facts about a page's DOM as the browser built it, keyed by name ("rows", "row.2.cell.3",
/// "foot.0.href", ...), as written by page_facts.html.
class PageFacts {
 public:
  /// Reads the facts out of the serialised DOM of page_facts.html.
  static PageFacts FromDom(const std::string& dom);

  bool Complete() const { return facts_.count("done") == 1; }
  /// The value of `key`, or "<no fact key>" when there is none, so that a missing fact fails
  /// every comparison with a readable message.
  std::string Get(const std::string& key) const;
  /// The value of `key` as a whole number; -1 when there is none or it is not a number.
  int Number(const std::string& key) const;
  /// Every fact, one per line, for failure messages.
  std::string Dump() const;

 private:
  std::map<std::string, std::string> facts_;
};

}  // namespace dirweave::browser
