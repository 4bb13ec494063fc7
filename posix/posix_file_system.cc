#include "posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "errors/error_numbers.h"
#include "errors/run_error.h"
#include "posix/file_errors.h"
#include "posix/listing_under_another_name.h"
#include "posix/owned_descriptor.h"
#include "posix/page_locks.h"
#include "posix/retry_interrupted.h"
#include "posix/same_file.h"

namespace dirweave {

using namespace error_number;

namespace {

/// Has every byte written to `descriptor` stored; returns the errno of a failure, 0 when
/// stored. A pipe, a terminal or a device such as /dev/null has nothing to store.
int StoreWritten(int descriptor) {
  if (::fsync(descriptor) == 0) return 0;
  const int error = errno;
  struct stat status {};
  const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  if (!regular && (error == EINVAL || error == ENOTSUP)) return 0;
  return error;
}

const NoStopRequest kNeverStop;

/// Whether requests to a file may block for ever: a pipe, a terminal or a device may, a regular
/// file may not. Such a file is opened without blocking and each of its requests is made when
/// the stop request's wait says it is ready, so that a stop always ends the wait; a regular
/// file gets its requests exactly as they come (non-blocking mode changes nothing for it).
enum class Waiting { kNone, kUntilReady };

Waiting WaitingFor(const struct stat& status) {
  return S_ISREG(status.st_mode) ? Waiting::kNone : Waiting::kUntilReady;
}

/// True for the result of a non-blocking request that was not done yet and is to be asked
/// again once the file is ready.
bool NotDoneYet(ssize_t result) {
  return result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
}

class PosixReadableFile : public ReadableFile {
 public:
  PosixReadableFile(OwnedDescriptor&& descriptor, Waiting waiting, const DescriptorStops& stops)
      : descriptor_(std::move(descriptor)), waiting_(waiting), stops_(stops) {}

  /// Asks for a pending stop before every request, so that no listing, however long or
  /// endless, keeps a stopped run reading.
  std::size_t Read(char* buffer, std::size_t size) override {
    stops_.ThrowIfPending();
    const ssize_t count =
        waiting_ == Waiting::kNone
            ? RetryInterrupted(stops_, [&] { return ::read(descriptor_.get(), buffer, size); })
            : ReadWhenReady(buffer, size);
    if (count < 0) throw RunError(ReadError(errno));
    return static_cast<std::size_t>(count);
  }

  void Close() override {
    if (descriptor_.Close() != 0) throw RunError(kAccessRefused);
  }

 private:
  /// Reads only once the wait says the file is ready: a pipe opened before any writer came
  /// reports its end to a read at once, and only the wait tells that from a writer that has
  /// come and gone.
  ssize_t ReadWhenReady(char* buffer, std::size_t size) {
    for (;;) {
      if (!stops_.WaitOrStop(descriptor_.get(), Readiness::kReadable, std::nullopt)) continue;
      const ssize_t count = ::read(descriptor_.get(), buffer, size);
      if (!NotDoneYet(count)) return count;
    }
  }

  OwnedDescriptor descriptor_;
  Waiting waiting_;
  const DescriptorStops& stops_;
};

class PosixWritableFile : public WritableFile {
 public:
  PosixWritableFile(OwnedDescriptor&& descriptor, Waiting waiting, const DescriptorStops& stops)
      : descriptor_(std::move(descriptor)), waiting_(waiting), stops_(stops) {}

  void Write(const char* data, std::size_t size) override {
    // A write may store only part of what it is given; the rest goes in the next one, so a
    // disk that fills keeps every byte that fitted. A pending stop does not hinder a write
    // that goes on (the ending path writes out what is buffered), only one that blocks.
    while (size > 0) {
      const ssize_t count =
          waiting_ == Waiting::kNone
              ? RetryInterrupted(stops_, [&] { return ::write(descriptor_.get(), data, size); })
              : WriteWhenReady(data, size);
      if (count < 0) throw RunError(WriteError(errno));
      if (count == 0) throw RunError(kDiskFull);
      data += count;
      size -= static_cast<std::size_t>(count);
    }
  }

  void Store() override {
    stops_.ThrowIfStopRequested();
    const int stored = StoreWritten(descriptor_.get());
    if (stored != 0) throw RunError(WriteError(stored));
  }

  void Close() override {
    const int closed = descriptor_.Close();
    if (closed != 0) throw RunError(WriteError(closed));
  }

 private:
  /// Writes first and waits only when there is no room, so that a pending stop lets what has
  /// room go out.
  ssize_t WriteWhenReady(const char* data, std::size_t size) {
    for (;;) {
      const ssize_t count = ::write(descriptor_.get(), data, size);
      if (!NotDoneYet(count)) return count;
      stops_.WaitOrStop(descriptor_.get(), Readiness::kWritable, std::nullopt);
    }
  }

  OwnedDescriptor descriptor_;
  Waiting waiting_;
  const DescriptorStops& stops_;
};

bool IsFile(const std::optional<FileIdentity>& file, const struct stat& status) {
  return file && file->device == status.st_dev && file->inode == status.st_ino;
}

/// Refuses a directory opened for reading, and the page being written: the listing must be a
/// file of its own. Returns how its requests wait.
Waiting RefuseAsListing(int descriptor, const std::optional<FileIdentity>& page) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) throw RunError(ReadError(errno));
  if (S_ISDIR(status.st_mode)) throw RunError(kAccessRefused);
  if (IsFile(page, status)) throw RunError(kAccessRefused);
  return WaitingFor(status);
}

bool IsPipe(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

/// How long an open that would have to wait waits before it asks again.
constexpr std::chrono::milliseconds kOpenStep{20};

/// True when a blocking open with `flags` would have waited where the non-blocking one failed
/// with `error`: for another holder of the file to give up its lease, or, for writing, for a
/// reader of a pipe.
bool OpenWouldWait(int error, int flags, const std::string& name) {
  if (error == EWOULDBLOCK) return true;
  return error == ENXIO && (flags & O_ACCMODE) == O_WRONLY && IsPipe(name);
}

/// Opens `name` with `flags` without ever blocking: where a blocking open would wait, it asks
/// again in short steps, each of which a stop ends at once. Returns -1 with errno on failure.
int OpenWithoutBlocking(const std::string& name, int flags, const DescriptorStops& stops) {
  for (;;) {
    const int descriptor = RetryInterrupted(stops, [&] {
      return ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    });
    if (descriptor >= 0) return descriptor;
    const int error = errno;
    if (!OpenWouldWait(error, flags, name)) {
      errno = error;
      return -1;
    }
    stops.WaitOrStop(-1, Readiness::kWritable, kOpenStep);
  }
}

/// The lock requests of the open page `descriptor`, each asked again when a signal that is no
/// stop interrupts it.
class DescriptorLocks : public PageLockCalls {
 public:
  DescriptorLocks(int descriptor, const DescriptorStops& stops)
      : descriptor_(descriptor), stops_(stops) {}

  int LockRecords() override { return SetRecordLock(F_WRLCK); }
  int UnlockRecords() override { return SetRecordLock(F_UNLCK); }
  int LockWhole() override {
    return Result(
        RetryInterrupted(stops_, [&] { return ::flock(descriptor_, LOCK_EX | LOCK_NB); }));
  }

 private:
  /// The whole file, however long it grows, as `type` (F_WRLCK, F_UNLCK).
  int SetRecordLock(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return Result(
        RetryInterrupted(stops_, [&] { return ::fcntl(descriptor_, F_OFD_SETLK, &lock); }));
  }
  static int Result(int returned) { return returned == 0 ? 0 : errno; }

  int descriptor_;
  const DescriptorStops& stops_;
};

/// Locks a regular page for writing by this open alone until its close, by both conventions
/// (see LockPage); a page that another program holds is 70, and it is left as it is. Devices
/// and pipes (/dev/null, /dev/stdout) are shared by nature and are not locked.
void LockForWriting(int descriptor, const struct stat& status, const DescriptorStops& stops) {
  if (!S_ISREG(status.st_mode)) return;
  DescriptorLocks locks(descriptor, stops);
  LockPage(locks);
}

/// Empties a regular file; devices and pipes have nothing to empty.
void Empty(int descriptor, const struct stat& status, const DescriptorStops& stops) {
  if (!S_ISREG(status.st_mode)) return;
  if (RetryInterrupted(stops, [&] { return ::ftruncate(descriptor, 0); }) != 0) {
    throw RunError(PageOpenError(errno));
  }
}

}  // namespace

PosixFileSystem::PosixFileSystem() : PosixFileSystem(kNeverStop) {}

PosixFileSystem::PosixFileSystem(const DescriptorStops& stops) : stops_(stops) {}

std::unique_ptr<ReadableFile> PosixFileSystem::OpenForReading(const std::string& name) {
  CheckFileName(name);
  stops_.ThrowIfPending();
  // A pipe opens at once although no writer has come yet; its first read waits for one.
  const int descriptor = OpenWithoutBlocking(name, O_RDONLY, stops_);
  if (descriptor < 0) throw RunError(ListingOpenError(errno, name));
  OwnedDescriptor opened(descriptor);
  const Waiting waiting = RefuseAsListing(descriptor, page_);
  return std::make_unique<PosixReadableFile>(std::move(opened), waiting, stops_);
}

bool PosixFileSystem::IsPage(int descriptor) const {
  struct stat status {};
  return ::fstat(descriptor, &status) == 0 && IsFile(namedPage_, status);
}

std::unique_ptr<WritableFile> PosixFileSystem::CreateForWriting(const std::string& name,
                                                                const std::string& keepIntact) {
  CheckFileName(name);
  // The listing is looked up before the page is opened: a page that is created now cannot be
  // the listing, and one that exists already and is the listing is left as it is.
  struct stat listing {};
  const bool listingExists = !keepIntact.empty() && ::stat(keepIntact.c_str(), &listing) == 0;
  // An existing page that is the listing is refused before the system is asked to open it, so
  // that no other refusal of the open (a busy file, a read-only file system) takes its place.
  struct stat existing {};
  const bool pageExists = ::stat(name.c_str(), &existing) == 0;
  namedPage_ =
      pageExists ? std::optional(FileIdentity{existing.st_dev, existing.st_ino}) : std::nullopt;
  if (listingExists && pageExists &&
      PageIsTheListing(name, existing, keepIntact, listing, stops_)) {
    throw RunError(kAccessRefused);
  }
  // No O_TRUNC: the file is emptied only once it is known not to be the listing and is locked
  // for this run.
  stops_.ThrowIfPending();
  const int descriptor = OpenWithoutBlocking(name, O_WRONLY | O_CREAT, stops_);
  if (descriptor < 0) throw RunError(PageOpenError(errno));
  OwnedDescriptor opened(descriptor);
  struct stat page {};
  if (::fstat(descriptor, &page) != 0) throw RunError(PageOpenError(errno));
  namedPage_ = FileIdentity{page.st_dev, page.st_ino};
  if (listingExists && SameFile(page, listing)) throw RunError(kAccessRefused);
  LockForWriting(descriptor, page, stops_);
  Empty(descriptor, page, stops_);
  page_ = FileIdentity{page.st_dev, page.st_ino};
  return std::make_unique<PosixWritableFile>(std::move(opened), WaitingFor(page), stops_);
}

}  // namespace dirweave
