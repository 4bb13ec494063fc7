#pragma once

#include <memory>
#include <string>

#include "convert/file_system.h"

namespace dirweave {

/// The answers' file names in the host's character set. The names are typed in code page 437;
/// under a UTF-8 locale each of their characters beyond ASCII is turned into its UTF-8 form
/// before the file is opened, under any other locale the bytes are used as they are. A listing
/// that has no file of the converted name but one of the typed bytes (copied from a DOS disk)
/// is read from that file.
class LocaleFileNames : public FileSystem {
 public:
  /// Opens the files through `files`, with UTF-8 names when `utf8Names`.
  LocaleFileNames(FileSystem& files, bool utf8Names);

  /// Opens the file of the converted name; RunError as `files` raises it, except that when
  /// that name gives 53 and a file has the typed bytes as its name, that file is opened.
  std::unique_ptr<ReadableFile> OpenForReading(const std::string& name) override;
  /// Creates the file of the converted name, kept apart from the converted `keepIntact`.
  std::unique_ptr<WritableFile> CreateForWriting(const std::string& name,
                                                 const std::string& keepIntact) override;

 private:
  /// `name` as the host's file system names it.
  std::string HostName(const std::string& name) const;

  FileSystem& files_;
  bool utf8Names_;
};

}  // namespace dirweave
