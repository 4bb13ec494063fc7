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
/// and so is a page that is the listing, before the file is emptied. The page is stored
/// (FlushFileBuffers) before its close; a device or pipe has nothing to store. A read, write
/// or store that a control event cancelled is the stop, never an error number
/// (CancelledByEvent). Each of them lets the run's gate go while it waits (BlockingRequest); a
/// file whose request the run's thread waits in is left alone by the thread that ends the run
/// (no request, and its handle given up, not closed).
class WindowsFileSystem : public FileSystem {
 public:
  explicit WindowsFileSystem(const StopRequest& stops);

  std::unique_ptr<ReadableFile> OpenForReading(const std::string& name) override;
  std::unique_ptr<WritableFile> CreateForWriting(const std::string& name,
                                                 const std::string& keepIntact) override;
  /// True when `handle` is open on the page created last (also after its close).
  bool IsPage(HANDLE handle) const;

 private:
  const StopRequest& stops_;
  std::optional<VolumeFileId> page_;
};

}  // namespace dirweave
