#pragma once

// A fresh folder for the Windows tests, and whole-file helpers by Win32 calls.

#include <string>

namespace dirweave::test {

/// A fresh folder under the system's temporary folder, removed with all it holds when the
/// object goes. Paths are code page 437 names, as the answers hold them.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  /// The path of `name` inside the folder.
  std::string Path(const std::string& name) const;

 private:
  std::string path_;
};

/// Writes `contents` as the whole of the file `path` (a code page 437 name).
void WriteWholeFile(const std::string& path, const std::string& contents);

/// The whole of the file `path` (a code page 437 name); throws when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace dirweave::test
