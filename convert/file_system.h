#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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

/// How the conversion reaches files by name; the real one is RealFileSystem, tests may use a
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

/// Where a file lies: its device and its inode.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

/// Files on this system's file system, by POSIX calls. Every open and every read first asks
/// `stops` and throws ProgramStop when a stop is pending; so does an open, read or write that a
/// signal interrupts (it is never retried while a stop is pending). Nothing is opened in a way
/// that blocks: a pipe, a terminal or a device is read, and written when it has no room, only
/// after `stops` has waited for it, and an open that would wait (for a pipe's reader, for a
/// lease to be given up) is asked again in short waits; a stop ends any of these waits at once,
/// also one whose signal lands just before it. Regular files get no waits. The listing that is the
/// page being written (same device and inode) is refused with 75. The page is stored (fsync)
/// before its close; a failure of either is a RunError like a failed write. A device or pipe
/// on which storing does not apply is no failure.
class RealFileSystem : public FileSystem {
 public:
  /// Never stops.
  RealFileSystem();
  explicit RealFileSystem(const StopRequest& stops);

  std::unique_ptr<ReadableFile> OpenForReading(const std::string& name) override;
  std::unique_ptr<WritableFile> CreateForWriting(const std::string& name,
                                                 const std::string& keepIntact) override;
  /// True when `descriptor` is open on the page created last (also after its close).
  bool IsPage(int descriptor) const;

 private:
  const StopRequest& stops_;
  std::optional<FileIdentity> page_;
};

}  // namespace dirweave
