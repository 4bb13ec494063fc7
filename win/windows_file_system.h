#pragma once

// The file layer on Windows' own files, by Win32 calls.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "convert/file_system.h"
#include "errors/program_stop.h"
#include "win/windows_api.h"

namespace dirweave {

/// Where a file lies: the serial number of its volume and its index on that volume.
struct VolumeFileId {
  std::uint32_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const VolumeFileId&) const = default;
};

/// Files by Win32 calls on synchronous handles, in binary bytes. Names are code page 437 and
/// become UTF-16 (WideFileName), so long names and every character of the code page reach the
/// system as they are; device names (NUL, CON, COM1 ...) name the device. The listing is
/// shared for reading, writing and deleting; the page only for reading, so another program
/// that writes it meanwhile is refused (70). Every open and every read first asks `stops`
/// and throws ProgramStop when a stop is pending; a request that a control event ended
/// (CancelSynchronousIo) asks it again and is made again only when no stop is pending. The
/// listing that is the page being written (same volume and file index) is refused with 75,
/// and so is a page that is the listing (the same file, or one that PageLooksLikeTheListing),
/// before the file is emptied. Store is FlushFileBuffers; a device or pipe has nothing to
/// store.
class WindowsFileSystem : public FileSystem {
 public:
  explicit WindowsFileSystem(const StopRequest& stops);

  std::unique_ptr<ReadableFile> OpenForReading(const std::string& name) override;
  std::unique_ptr<WritableFile> CreateForWriting(const std::string& name,
                                                 const std::string& keepIntact) override;
  /// True when `handle` is open on the page created last (also after its close), or on the
  /// listing that the page named last was refused as: that file must keep what it holds. A
  /// page refused as held by another program is none (cmd holds the file it redirects output
  /// to, and the final screen is that output).
  bool IsPage(HANDLE handle) const;

 private:
  /// Notes `listing` as the file named as the page, and throws RunError 75.
  [[noreturn]] void RefuseAsTheListing(const std::optional<VolumeFileId>& listing);

  const StopRequest& stops_;
  std::optional<VolumeFileId> page_;           ///< the page created last
  std::optional<VolumeFileId> pageOrListing_;  ///< that page, or the listing refused as one
};

}  // namespace dirweave
