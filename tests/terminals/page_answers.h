#pragma once

#include <optional>
#include <string>

namespace dirweave::terminals {

/// The answers that a page shows as they were typed, read back from the page's bytes.
struct PageAnswers {
  std::string pageTitle;
  std::string backgroundPicture;
  std::string fileReference;
  std::string backName;
  std::string backReference;
};

/// Reads the answers from a page whose listing's first entry is `firstEntry` (lowered, as the
/// links show it); nothing when the page does not have the expected form.
std::optional<PageAnswers> ReadPageAnswers(const std::string& page, const std::string& firstEntry);

}  // namespace dirweave::terminals
