#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "errors/program_stop.h"

namespace dirweave {

/// A file open for reading from its first byte.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  /// Reads up to `size` bytes into `buffer`; returns how many were read, 0 at the end of the
  /// file. RunError on a failed read (57 an I/O fault, 70 a lock conflict, 75 any other
  /// refusal).
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  /// Closes the file. RunError 75 when the system's close fails.
  virtual void Close() = 0;
};

/// A file open for writing front to back.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  /// Writes all `size` bytes, or raises RunError (61 disk or quota full, keeping what fitted;
  /// 25 an I/O fault; 70 a read-only file system or a lock conflict; 75 any other refusal).
  virtual void Write(const char* data, std::size_t size) = 0;
  /// Closes the file with every written byte stored. RunError as for Write.
  virtual void Close() = 0;
};

/// How the conversion reaches files by name; the real one is PosixFileSystem, tests may use a
/// fake. Refusals are RunErrors with the numbers of their kind.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// Opens an existing file for reading, without any lock. RunError 52 for an empty name; 64
  /// for a name holding a byte below 32, an asterisk or a question mark, or too long for the
  /// system; 76 when a directory on its path is missing or not a directory; 53 when there is
  /// no such file or no file handle is free; 75 for a directory or refused access; 70 for a
  /// lock conflict; 57 for an I/O fault; 7 when the system is out of memory.
  virtual std::unique_ptr<ReadableFile> OpenForReading(const std::string& name) = 0;
  /// Creates the file, or empties it if it exists, for writing. When `name` and `keepIntact`
  /// name the same existing file, raises 75 before anything is created or emptied. Other
  /// refusals as for OpenForReading, except: 76 for any missing directory, 75 for a directory
  /// or a file that may not be written, 70 for a read-only file system, 67 when no file
  /// handle is free or there is no room for a new directory entry.
  virtual std::unique_ptr<WritableFile> CreateForWriting(const std::string& name,
                                                         const std::string& keepIntact) = 0;
};

}  // namespace dirweave
