// Temporary directories and whole-file reads and writes for the tests.
#pragma once

#include <filesystem>
#include <string>

namespace dirweave::test {

/// A fresh directory under the system's temporary directory, removed with all it holds when
/// the object goes.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  /// The path of `name` inside the directory.
  std::string Path(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

/// Writes `contents` as the whole of the file `path`.
void WriteWholeFile(const std::string& path, const std::string& contents);

/// The whole of the file `path`.
std::string ReadWholeFile(const std::string& path);

}  // namespace dirweave::test
