#pragma once

// The file layer on this system's files, by POSIX calls.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "convert/file_system.h"
#include "posix/descriptor_stops.h"

namespace dirweave {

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
/// page being written (same device and inode) is refused with 75. A regular page is locked for
/// writing (not waiting) before it is emptied and stays locked until its close: a page that
/// another program holds is refused with 70 and left as it is; where the file system cannot
/// lock, the page is written without the lock. The listing is read without any lock. The page
/// is stored (fsync)
/// before its close; a failure of either is a RunError like a failed write. A device or pipe
/// on which storing does not apply is no failure.
class PosixFileSystem : public FileSystem {
 public:
  /// Never stops.
  PosixFileSystem();
  explicit PosixFileSystem(const DescriptorStops& stops);

  std::unique_ptr<ReadableFile> OpenForReading(const std::string& name) override;
  std::unique_ptr<WritableFile> CreateForWriting(const std::string& name,
                                                 const std::string& keepIntact) override;
  /// True when `descriptor` is open on the page created last (also after its close).
  bool IsPage(int descriptor) const;

 private:
  const DescriptorStops& stops_;
  std::optional<FileIdentity> page_;
};

}  // namespace dirweave
