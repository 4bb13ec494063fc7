#pragma once

#include <filesystem>
#include <string>

namespace dirweave::browser {

/// A fresh, empty directory under the system's temporary directory, removed with everything in
/// it when the object goes away.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  /// Writes `bytes` unchanged to the file `name` in this directory and returns its path.
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const;
  /// The bytes of the file `name` in this directory; empty when it does not exist.
  std::string Read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace dirweave::browser
