// The listing and the page through Win32 file handles.

#include "win/windows_file_system.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "errors/error_numbers.h"
#include "errors/run_error.h"
#include "win/cancelled_request.h"
#include "win/handle.h"
#include "win/run_gate.h"
#include "win/wide_names.h"
#include "win/win32_errors.h"

namespace dirweave {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr std::size_t kLargestRequest = std::numeric_limits<DWORD>::max();

bool IsDisk(HANDLE handle) { return GetFileType(handle) == FILE_TYPE_DISK; }

/// Where the file open on `handle` lies; nothing for a device, a pipe or a console.
std::optional<VolumeFileId> IdOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!IsDisk(handle) || GetFileInformationByHandle(handle, &information) == 0) return {};
  return VolumeFileId{
      information.dwVolumeSerialNumber,
      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

/// Where the existing file or directory `name` lies; nothing when it cannot be looked at.
std::optional<VolumeFileId> IdOfName(const std::string& name) {
  const Handle handle(CreateFileW(WideFileName(name).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.valid()) return {};
  return IdOf(handle.get());
}

/// The error number of a refused open of `name`: a name on a drive that does not exist is 68,
/// whatever the system calls it (Windows says the path is not found, wine the file).
int OpenError(DWORD error, const std::string& name, FileRequest request) {
  const std::wstring root = DriveRootOf(name);
  if (!root.empty() && GetDriveTypeW(root.c_str()) == DRIVE_NO_ROOT_DIR) {
    return error_number::kNoSuchDrive;
  }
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

  /// Stores the page, then closes it; a store that a control event ended is the stop, after
  /// the close.
  void Close() override {
    if (run_gate::InUseByTheRun(handle_.get())) {
      handle_.Release();
      return;
    }
    DWORD stored = 0;
    std::optional<ProgramStop> stopped;
    try {
      stored = Store();
    } catch (const ProgramStop& stop) {
      stopped = stop;
    }
    const DWORD closed = handle_.Close();
    if (stopped) throw *stopped;
    if (stored != 0) throw RunError(ErrorNumberOfWin32(stored, FileRequest::kWrite));
    if (closed != 0) throw RunError(ErrorNumberOfWin32(closed, FileRequest::kWrite));
  }

 private:
  /// One WriteFile; returns its Win32 error, 0 when it wrote.
  DWORD WriteRequest(const char* data, DWORD asked, DWORD& count) {
    const BlockingRequest request(handle_.get());
    return WriteFile(handle_.get(), data, asked, &count, nullptr) != 0 ? 0 : GetLastError();
  }

  /// Stores what was written (a device or pipe has nothing to store); returns the Win32 error
  /// of a failed store, else 0. ProgramStop when a control event ended it and a stop is
  /// pending; made again when none is.
  DWORD Store() {
    if (!IsDisk(handle_.get())) return 0;
    for (;;) {
      const DWORD error = StoreRequest();
      if (error == 0 || !CancelledByEvent(error, stops_)) return error;
    }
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
void Empty(HANDLE handle) {
  if (!IsDisk(handle)) return;
  if (SetFilePointerEx(handle, LARGE_INTEGER{}, nullptr, FILE_BEGIN) == 0 ||
      SetEndOfFile(handle) == 0) {
    throw RunError(ErrorNumberOfWin32(GetLastError(), FileRequest::kOpenPage));
  }
}

}  // namespace

WindowsFileSystem::WindowsFileSystem(const StopRequest& stops) : stops_(stops) {}

std::unique_ptr<ReadableFile> WindowsFileSystem::OpenForReading(const std::string& name) {
  CheckWindowsFileName(name);
  stops_.ThrowIfPending();
  Handle handle(CreateFileW(WideFileName(name).c_str(), GENERIC_READ, kShareAll, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!handle.valid()) throw RunError(OpenError(GetLastError(), name, FileRequest::kOpenListing));
  if (page_ && IdOf(handle.get()) == page_) throw RunError(error_number::kAccessRefused);
  return std::make_unique<WindowsReadableFile>(std::move(handle), stops_);
}

std::unique_ptr<WritableFile> WindowsFileSystem::CreateForWriting(const std::string& name,
                                                                  const std::string& keepIntact) {
  CheckWindowsFileName(name);
  // An existing page that is the listing is refused before it is opened, so that no other
  // refusal of the open takes the place of 75; a page created now cannot be the listing.
  // Devices and pipes are never looked at by name: an open of a pipe takes its one instance,
  // an open of a port may change its state.
  std::optional<VolumeFileId> listing;
  if (!keepIntact.empty() && !IsDeviceName(keepIntact)) listing = IdOfName(keepIntact);
  if (listing && !IsDeviceName(name) && IdOfName(name) == listing) {
    throw RunError(error_number::kAccessRefused);
  }
  stops_.ThrowIfPending();
  // OPEN_ALWAYS empties nothing: a refused or stopped run leaves the file as it was.
  Handle handle(CreateFileW(WideFileName(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.valid()) throw RunError(OpenError(GetLastError(), name, FileRequest::kOpenPage));
  const std::optional<VolumeFileId> page = IdOf(handle.get());
  if (listing && page == listing) throw RunError(error_number::kAccessRefused);
  Empty(handle.get());
  page_ = page;
  return std::make_unique<WindowsWritableFile>(std::move(handle), stops_);
}

bool WindowsFileSystem::IsPage(HANDLE handle) const { return page_ && IdOf(handle) == page_; }

}  // namespace dirweave
