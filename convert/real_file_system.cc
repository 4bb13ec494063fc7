#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "convert/file_errors.h"
#include "convert/file_system.h"
#include "errors/error_numbers.h"
#include "errors/run_error.h"

namespace dirweave {

using namespace error_number;

namespace {

/// Runs a system call again for as long as it is interrupted by a signal.
template <typename Call>
auto RetryInterrupted(Call call) {
  for (;;) {
    const auto result = call();
    if (result != -1 || errno != EINTR) return result;
  }
}

/// Closes `descriptor`; returns the errno of a failed close, 0 when it closed. An interrupted
/// close has released the descriptor all the same, so it counts as done.
int CloseDescriptor(int descriptor) {
  if (::close(descriptor) == 0 || errno == EINTR) return 0;
  return errno;
}

/// Owns a descriptor from its open to its close.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) CloseDescriptor(descriptor_);
  }
  Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&&) = delete;

  int get() const { return descriptor_; }
  /// Closes it now; returns the errno of a failed close, 0 when it closed.
  int Close() { return CloseDescriptor(std::exchange(descriptor_, -1)); }

 private:
  int descriptor_;
};

class PosixReadableFile : public ReadableFile {
 public:
  explicit PosixReadableFile(Descriptor&& descriptor) : descriptor_(std::move(descriptor)) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    const ssize_t count = RetryInterrupted([&] { return ::read(descriptor_.get(), buffer, size); });
    if (count < 0) throw RunError(ReadError(errno));
    return static_cast<std::size_t>(count);
  }

  void Close() override {
    if (descriptor_.Close() != 0) throw RunError(kAccessRefused);
  }

 private:
  Descriptor descriptor_;
};

class PosixWritableFile : public WritableFile {
 public:
  explicit PosixWritableFile(Descriptor&& descriptor) : descriptor_(std::move(descriptor)) {}

  void Write(const char* data, std::size_t size) override {
    // A write may store only part of what it is given; the rest goes in the next one, so a
    // disk that fills keeps every byte that fitted.
    while (size > 0) {
      const ssize_t count =
          RetryInterrupted([&] { return ::write(descriptor_.get(), data, size); });
      if (count < 0) throw RunError(WriteError(errno));
      if (count == 0) throw RunError(kDiskFull);
      data += count;
      size -= static_cast<std::size_t>(count);
    }
  }

  void Close() override {
    const int error = descriptor_.Close();
    if (error != 0) throw RunError(WriteError(error));
  }

 private:
  Descriptor descriptor_;
};

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/// Refuses a directory opened for reading: the listing must be a file.
void RefuseDirectory(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) throw RunError(ReadError(errno));
  if (S_ISDIR(status.st_mode)) throw RunError(kAccessRefused);
}

/// Empties a regular file; devices and pipes have nothing to empty.
void Empty(int descriptor, const struct stat& status) {
  if (!S_ISREG(status.st_mode)) return;
  if (RetryInterrupted([&] { return ::ftruncate(descriptor, 0); }) != 0) {
    throw RunError(PageOpenError(errno));
  }
}

}  // namespace

std::unique_ptr<ReadableFile> RealFileSystem::OpenForReading(const std::string& name) {
  CheckFileName(name);
  const int descriptor =
      RetryInterrupted([&] { return ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); });
  if (descriptor < 0) throw RunError(ListingOpenError(errno, name));
  Descriptor opened(descriptor);
  RefuseDirectory(descriptor);
  return std::make_unique<PosixReadableFile>(std::move(opened));
}

std::unique_ptr<WritableFile> RealFileSystem::CreateForWriting(const std::string& name,
                                                               const std::string& keepIntact) {
  CheckFileName(name);
  // The listing is looked up before the page is opened: a page that is created now cannot be
  // the listing, and one that exists already and is the listing is left as it is.
  struct stat listing {};
  const bool listingExists = !keepIntact.empty() && ::stat(keepIntact.c_str(), &listing) == 0;
  // An existing page that is the listing is refused before the system is asked to open it, so
  // that no other refusal of the open (a busy file, a read-only file system) takes its place.
  struct stat existing {};
  if (listingExists && ::stat(name.c_str(), &existing) == 0 && SameFile(existing, listing)) {
    throw RunError(kAccessRefused);
  }
  // No O_TRUNC: the file is emptied only once it is known not to be the listing.
  const int descriptor = RetryInterrupted(
      [&] { return ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666); });
  if (descriptor < 0) throw RunError(PageOpenError(errno));
  Descriptor opened(descriptor);
  struct stat page {};
  if (::fstat(descriptor, &page) != 0) throw RunError(PageOpenError(errno));
  if (listingExists && SameFile(page, listing)) throw RunError(kAccessRefused);
  Empty(descriptor, page);
  return std::make_unique<PosixWritableFile>(std::move(opened));
}

}  // namespace dirweave
