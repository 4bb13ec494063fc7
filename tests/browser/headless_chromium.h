#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testing/child_process.h"

namespace dirweave::browser {

/// The first of `chromium` and `chromium-browser` found as an executable on PATH.
std::optional<std::filesystem::path> FindChromium();

/// What one headless browser run gave: how it ended, what it wrote to standard output and
/// the tail of what it wrote to standard error.
struct BrowserRun {
  test::ChildResult result;
  std::string output;
  std::string log;
};

/// Headless Chromium, run once per call with a fresh profile under `workDirectory`.
class HeadlessChromium {
 public:
  HeadlessChromium(std::filesystem::path program, std::filesystem::path workDirectory);

  /// Loads `url` and returns the DOM as the browser serialises it once the page has loaded.
  /// File pages may read other file pages (frames included).
  BrowserRun DumpDom(const std::string& url);

 private:
  BrowserRun Run(const std::vector<std::string>& extra);

  std::filesystem::path program_;
  std::filesystem::path workDirectory_;
  int runs_ = 0;
};

/// The file URL of an absolute path (bytes outside the safe set percent-encoded).
std::string FileUrl(const std::filesystem::path& path);

}  // namespace dirweave::browser
