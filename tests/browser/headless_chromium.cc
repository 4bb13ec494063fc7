#include "tests/browser/headless_chromium.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace dirweave::browser {

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Tail(const std::string& text, std::size_t length) {
  return text.size() <= length ? text : text.substr(text.size() - length);
}

bool IsUrlSafe(unsigned char byte) {
  return std::isalnum(byte) != 0 || byte == '/' || byte == '-' || byte == '_' || byte == '.' ||
         byte == '~';
}

}  // namespace

std::optional<std::filesystem::path> FindChromium() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  for (const char* name : {"chromium", "chromium-browser"}) {
    std::stringstream directories(path);
    std::string directory;
    while (std::getline(directories, directory, ':')) {
      if (directory.empty()) continue;
      const std::filesystem::path candidate = std::filesystem::path(directory) / name;
      if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) {
        return candidate;
      }
    }
  }
  return std::nullopt;
}

std::string FileUrl(const std::filesystem::path& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char c : path.string()) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsUrlSafe(byte)) {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 15];
    }
  }
  return url;
}

HeadlessChromium::HeadlessChromium(std::filesystem::path program,
                                   std::filesystem::path workDirectory)
    : program_(std::move(program)), workDirectory_(std::move(workDirectory)) {}

BrowserRun HeadlessChromium::DumpDom(const std::string& url) {
  return Run({"--allow-file-access-from-files", "--dump-dom", url});
}

BrowserRun HeadlessChromium::Run(const std::vector<std::string>& extra) {
  const std::string run = "chromium-" + std::to_string(++runs_);
  const std::filesystem::path home = workDirectory_ / run;
  std::filesystem::create_directories(home);
  test::ChildLaunch launch;
  launch.arguments = {program_.string(),
                      "--headless",
                      "--disable-gpu",
                      "--no-first-run",
                      "--disable-background-networking",
                      "--disable-component-update",
                      "--disable-sync",
                      "--disable-quic",
                      "--user-data-dir=" + (home / "profile").string()};
  // Chromium will not start its sandbox as root.
  if (geteuid() == 0) launch.arguments.push_back("--no-sandbox");
  launch.arguments.insert(launch.arguments.end(), extra.begin(), extra.end());
  launch.directory = home.string();
  launch.input = test::ChildStream::Null();
  launch.output = test::ChildStream::File((home / "stdout").string());
  launch.error = test::ChildStream::File((home / "stderr").string());
  // Keep the browser's caches and settings out of the real home directory.
  launch.environment = {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
                        "XDG_CACHE_HOME=" + (home / "cache").string()};
  launch.limit = std::chrono::seconds(60);
  BrowserRun outcome;
  outcome.result = test::RunChild(launch);
  outcome.output = ReadAll(home / "stdout");
  outcome.log = Tail(ReadAll(home / "stderr"), 4000);
  return outcome;
}

}  // namespace dirweave::browser
