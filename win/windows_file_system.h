#pragma once

// The file layer on Windows' own files, by Win32 calls.

#include <memory>
#include <optional>
#include <string>

#include "convert/file_system.h"
#include "errors/program_stop.h"
#include "win/busy_file_retry.h"
#include "win/file_identity.h"
#include "win/windows_api.h"

namespace dirweave {

/// Files by Win32 calls on synchronous handles, in binary bytes. Names are code page 437 and
/// become UTF-16 (WideFileName), so long names and every character of the code page reach the
/// system as they are; a name that Windows opens as a device (NamesDevice) names the device,
/// and one that no device answers to is 68, as a drive that does not exist. The listing is
/// shared for reading, writing and deleting; the page only for reading, so another program
/// that writes it meanwhile is refused (70). An open of either that another program holds for
/// a moment (a sharing or lock violation, a section it maps) is tried again for up to 2 s
/// (TryWhileBusy, on `clock`) before 70. Every try at an open and every read first asks `stops`
/// and throws ProgramStop when a stop is pending; a request that a control event ended
/// (CancelSynchronousIo) asks it again and is made again only when no stop is pending. The
/// listing that is the page being written (the same FileIdentity) is refused with 75, and so
/// is a page that is the listing (the same file, or one that PageLooksLikeTheListing), before
/// the file is emptied. Store is FlushFileBuffers; a device or pipe has nothing to store. A
/// read, write or store that a control event cancelled is the stop, never an error number
/// (CancelledByEvent). Each of them lets the run's gate go while it waits (BlockingRequest); a
/// file whose request the run's thread waits in is left alone by the thread that ends the run
/// (no request, and its handle given up, not closed).
class WindowsFileSystem : public FileSystem {
 public:
  explicit WindowsFileSystem(const StopRequest& stops, RetryClock& clock = WindowsRetryClock());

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
  [[noreturn]] void RefuseAsTheListing(const std::optional<FileIdentity>& listing);

  const StopRequest& stops_;
  RetryClock& clock_;
  std::optional<FileIdentity> page_;           ///< the page created last
  std::optional<FileIdentity> pageOrListing_;  ///< that page, or the listing refused as one
};

}  // namespace dirweave
