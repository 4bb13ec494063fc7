#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace dirweave {

/// A file open for reading from its first byte.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  /// Reads up to `size` bytes into `buffer`; returns how many were read, 0 at the end of the
  /// file. RunError on a failed read (57 an I/O fault, 75 any other refusal).
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  /// Closes the file. RunError 75 when the system's close fails.
  virtual void Close() = 0;
};

/// A file open for writing front to back.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  /// Writes all `size` bytes, or raises RunError (61 disk full, keeping what fitted; 25 an I/O
  /// fault; 75 any other refusal).
  virtual void Write(const char* data, std::size_t size) = 0;
  /// Closes the file with every written byte stored. RunError as for Write.
  virtual void Close() = 0;
};

/// How the conversion reaches files by name; the real one is RealFileSystem, tests may use a
/// fake. Refusals are RunErrors with the numbers of their kind.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// Opens an existing file for reading, without any lock.
  virtual std::unique_ptr<ReadableFile> OpenForReading(const std::string& name) = 0;
  /// Creates the file, or empties it if it exists, for writing. When `name` and `keepIntact`
  /// name the same existing file, raises 75 before anything is created or emptied.
  virtual std::unique_ptr<WritableFile> CreateForWriting(const std::string& name,
                                                         const std::string& keepIntact) = 0;
};

/// Files on this system's file system, by POSIX calls.
class RealFileSystem : public FileSystem {
 public:
  std::unique_ptr<ReadableFile> OpenForReading(const std::string& name) override;
  std::unique_ptr<WritableFile> CreateForWriting(const std::string& name,
                                                 const std::string& keepIntact) override;
};

}  // namespace dirweave
