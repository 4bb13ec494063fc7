// The listing and the page through Win32 file handles.

#include "win/windows_file_system.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "errors/error_numbers.h"
#include "errors/run_error.h"
#include "win/busy_file_retry.h"
#include "win/cancelled_request.h"
#include "win/device_names.h"
#include "win/file_identity.h"
#include "win/handle.h"
#include "win/listing_under_another_name.h"
#include "win/run_gate.h"
#include "win/wide_names.h"
#include "win/win32_errors.h"

namespace dirweave {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr std::size_t kLargestRequest = std::numeric_limits<DWORD>::max();

bool IsDisk(HANDLE handle) { return GetFileType(handle) == FILE_TYPE_DISK; }

/// Where the existing file or directory `name` lies; nothing for a device name, which is never
/// opened to be looked at (an open of a pipe takes its one instance, of a port may change its
/// state), or when the file cannot be looked at.
std::optional<FileIdentity> IdentityOfName(const std::string& name) {
  if (name.empty() || NamesDevice(name)) return {};
  const Handle handle(CreateFileW(WideFileName(name).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.valid()) return {};
  return IdentityOf(handle.get());
}

/// The error number of a refused open of `name`: a name on a drive that does not exist is 68,
/// whatever the system calls it (Windows says the path is not found, wine the file); so is a
/// device name that no device answers to (COM9 without a ninth port, PRN without a printer).
int OpenError(DWORD error, const std::string& name, FileRequest request) {
  const std::wstring root = DriveRootOf(name);
  if (!root.empty() && GetDriveTypeW(root.c_str()) == DRIVE_NO_ROOT_DIR) {
    return error_number::kNoSuchDrive;
  }
  if (IsNothingThereError(error) && NamesDevice(name)) return error_number::kNoSuchDrive;
  return ErrorNumberOfWin32(error, request);
}

/// Throws ProgramStop when the run's thread waits in a request on `handle` and this is another
/// thread, which ends the run: that handle is left alone.
void ThrowIfInUseByTheRun(HANDLE handle) {
  if (run_gate::InUseByTheRun(handle)) throw ProgramStop{StopCause::kBreakKey};
}

/// Closes `handle`, or only gives it up while the run's thread still waits on it (a close
/// could wait for that request); returns the Win32 error of a failed close, else 0.
DWORD CloseUnlessInUse(Handle& handle) {
  if (run_gate::InUseByTheRun(handle.get())) {
    handle.Release();
    return 0;
  }
  return handle.Close();
}

class WindowsReadableFile : public ReadableFile {
 public:
  WindowsReadableFile(Handle handle, const StopRequest& stops)
      : handle_(std::move(handle)), stops_(stops) {}
  ~WindowsReadableFile() override { CloseUnlessInUse(handle_); }

  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      stops_.ThrowIfPending();
      ThrowIfInUseByTheRun(handle_.get());
      DWORD count = 0;
      const auto asked = static_cast<DWORD>(std::min(size, kLargestRequest));
      const DWORD error = ReadRequest(buffer, asked, count);
      if (error == 0) return count;
      // The writer of a pipe has gone: its end.
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
      if (!CancelledByEvent(error, stops_))
        throw RunError(ErrorNumberOfWin32(error, FileRequest::kRead));
    }
  }

  void Close() override {
    if (CloseUnlessInUse(handle_) != 0) throw RunError(error_number::kAccessRefused);
  }

 private:
  /// One ReadFile; returns its Win32 error, 0 when it read.
  DWORD ReadRequest(char* buffer, DWORD asked, DWORD& count) {
    const BlockingRequest request(handle_.get());
    return ReadFile(handle_.get(), buffer, asked, &count, nullptr) != 0 ? 0 : GetLastError();
  }

  Handle handle_;
  const StopRequest& stops_;
};

class WindowsWritableFile : public WritableFile {
 public:
  WindowsWritableFile(Handle handle, const StopRequest& stops)
      : handle_(std::move(handle)), stops_(stops) {}
  ~WindowsWritableFile() override { CloseUnlessInUse(handle_); }

  void Write(const char* data, std::size_t size) override {
    ThrowIfInUseByTheRun(handle_.get());
    while (size > 0) {
      DWORD count = 0;
      const auto asked = static_cast<DWORD>(std::min(size, kLargestRequest));
      const DWORD error = WriteRequest(data, asked, count);
      if (error != 0) {
        if (CancelledByEvent(error, stops_)) continue;
        throw RunError(ErrorNumberOfWin32(error, FileRequest::kWrite));
      }
      // A write that stores nothing and reports no error has found no room.
      if (count == 0) throw RunError(error_number::kDiskFull);
      data += count;
      size -= count;
    }
  }

  /// Stores what was written (a device or pipe has nothing to store). After a stop signal or
  /// a close event nothing is stored (ProgramStop); a store that a control event ended is the
  /// stop when one is pending, else made again.
  void Store() override {
    stops_.ThrowIfStopRequested();
    ThrowIfInUseByTheRun(handle_.get());
    if (!IsDisk(handle_.get())) return;
    for (;;) {
      const DWORD error = StoreRequest();
      if (error == 0) return;
      if (!CancelledByEvent(error, stops_)) {
        throw RunError(ErrorNumberOfWin32(error, FileRequest::kWrite));
      }
    }
  }

  void Close() override {
    const DWORD closed = CloseUnlessInUse(handle_);
    if (closed != 0) throw RunError(ErrorNumberOfWin32(closed, FileRequest::kWrite));
  }

 private:
  /// One WriteFile; returns its Win32 error, 0 when it wrote.
  DWORD WriteRequest(const char* data, DWORD asked, DWORD& count) {
    const BlockingRequest request(handle_.get());
    return WriteFile(handle_.get(), data, asked, &count, nullptr) != 0 ? 0 : GetLastError();
  }

  /// One FlushFileBuffers; returns its Win32 error, 0 when it stored.
  DWORD StoreRequest() {
    const BlockingRequest request(handle_.get());
    return FlushFileBuffers(handle_.get()) != 0 ? 0 : GetLastError();
  }

  Handle handle_;
  const StopRequest& stops_;
};

/// Empties the file open on `handle` (a disk file; a device or pipe has nothing to empty).
/// Returns 0, or the Win32 error that refused it.
DWORD Empty(HANDLE handle) {
  if (!IsDisk(handle)) return 0;
  if (SetFilePointerEx(handle, LARGE_INTEGER{}, nullptr, FILE_BEGIN) == 0 ||
      SetEndOfFile(handle) == 0) {
    return GetLastError();
  }
  return 0;
}

/// One try at the listing `name`: opened for reading, shared with every other use. Returns 0
/// with the file in `listing`, or the Win32 error of the try.
DWORD TryListing(const std::string& name, Handle& listing) {
  const HANDLE opened = CreateFileW(WideFileName(name).c_str(), GENERIC_READ, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return GetLastError();
  listing = Handle(opened);
  return 0;
}

/// One try at the page `name`: opened for writing (OPEN_ALWAYS empties nothing, so a refused or
/// stopped run leaves the file as it was), its FileIdentity in `identity`, left as it is when it
/// is the `listing` after all, else emptied. Returns 0 with the file in `page` (or the listing
/// found), or the Win32 error of the try.
DWORD TryPage(const std::string& name, const std::optional<FileIdentity>& listing, Handle& page,
              std::optional<FileIdentity>& identity) {
  identity.reset();
  Handle handle(CreateFileW(WideFileName(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.valid()) return GetLastError();
  identity = IdentityOf(handle.get());
  if (SameFile(identity, listing)) return 0;
  if (const DWORD error = Empty(handle.get()); error != 0) return error;
  page = std::move(handle);
  return 0;
}

}  // namespace

WindowsFileSystem::WindowsFileSystem(const StopRequest& stops, RetryClock& clock)
    : stops_(stops), clock_(clock) {}

std::unique_ptr<ReadableFile> WindowsFileSystem::OpenForReading(const std::string& name) {
  CheckWindowsFileName(name);
  Handle handle;
  const DWORD error = TryWhileBusy([&] { return TryListing(name, handle); }, clock_, stops_);
  if (error != 0) throw RunError(OpenError(error, name, FileRequest::kOpenListing));
  if (SameFile(IdentityOf(handle.get()), page_)) throw RunError(error_number::kAccessRefused);
  return std::make_unique<WindowsReadableFile>(std::move(handle), stops_);
}

std::unique_ptr<WritableFile> WindowsFileSystem::CreateForWriting(const std::string& name,
                                                                  const std::string& keepIntact) {
  CheckWindowsFileName(name);
  // An existing page that is the listing is refused before it is opened, so that no other
  // refusal of the open takes the place of 75; a page created now cannot be the listing.
  // Devices and pipes are never looked at by name (IdentityOfName): an open of a pipe takes
  // its one instance, an open of a port may change its state.
  const std::optional<FileIdentity> listing = IdentityOfName(keepIntact);
  const std::optional<FileIdentity> existing = listing ? IdentityOfName(name) : std::nullopt;
  if (existing && (SameFile(existing, listing) || PageLooksLikeTheListing(name, keepIntact))) {
    RefuseAsTheListing(existing);
  }
  Handle handle;
  std::optional<FileIdentity> page;
  const DWORD error =
      TryWhileBusy([&] { return TryPage(name, listing, handle, page); }, clock_, stops_);
  if (SameFile(page, listing)) RefuseAsTheListing(listing);
  if (error != 0) throw RunError(OpenError(error, name, FileRequest::kOpenPage));
  page_ = page;
  pageOrListing_ = page_;
  return std::make_unique<WindowsWritableFile>(std::move(handle), stops_);
}

void WindowsFileSystem::RefuseAsTheListing(const std::optional<FileIdentity>& listing) {
  pageOrListing_ = listing;
  throw RunError(error_number::kAccessRefused);
}

bool WindowsFileSystem::IsPage(HANDLE handle) const {
  return SameFile(IdentityOf(handle), pageOrListing_);
}

}  // namespace dirweave
