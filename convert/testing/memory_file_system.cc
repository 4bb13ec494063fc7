// Files held in memory that watch how they are used.
#include "convert/testing/memory_file_system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "errors/error_numbers.h"
#include "errors/run_error.h"

namespace dirweave::test {

namespace {

/// What readers and writers share: the count of open files and the checks of their use.
class MemoryFile {
 public:
  MemoryFile(MemoryFileSystem& files, const char* kind) : files_(files), kind_(kind) {
    ++files_.openFiles;
  }
  ~MemoryFile() {
    if (!closed_) files_.Misuse(std::string("a ") + kind_ + " was dropped without a close");
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  /// Checks a read or a write: it must come before the close.
  void CheckOpen(const char* action) {
    if (closed_) files_.Misuse(std::string(action) + " a closed " + kind_);
  }
  void Close() {
    if (closed_) {
      files_.Misuse(std::string("a ") + kind_ + " was closed twice");
      return;
    }
    closed_ = true;
    --files_.openFiles;
  }

 private:
  MemoryFileSystem& files_;
  const char* kind_;
  bool closed_ = false;
};

class MemoryReader : public ReadableFile {
 public:
  MemoryReader(MemoryFileSystem& files, const std::string& name)
      : files_(files), file_(files, "listing"), name_(name) {
    ++files_.readOpens;
  }

  std::size_t Read(char* buffer, std::size_t size) override {
    file_.CheckOpen("read from");
    if (files_.stops != nullptr) files_.stops->ThrowIfPending();
    files_.readRequests.push_back(size);
    if (endReported_) ++files_.readsAfterEnd;
    // The contents are looked up at every read, so a test may change the file between passes.
    const std::string& contents = files_.files[name_];
    const std::size_t left = contents.size() - std::min(position_, contents.size());
    const std::size_t count = std::min({size, left, files_.largestRead});
    std::memcpy(buffer, contents.data() + position_, count);
    position_ += count;
    endReported_ = count == 0;
    return count;
  }

  void Close() override { file_.Close(); }

 private:
  MemoryFileSystem& files_;
  MemoryFile file_;
  std::string name_;
  std::size_t position_ = 0;
  bool endReported_ = false;
};

class MemoryWriter : public WritableFile {
 public:
  MemoryWriter(MemoryFileSystem& files, std::string& contents)
      : files_(files), file_(files, "page"), contents_(contents) {}

  void Write(const char* data, std::size_t size) override {
    file_.CheckOpen("write to");
    files_.writeBlocks.push_back(size);
    const std::size_t room = files_.roomOnDisk - std::min(files_.roomOnDisk, contents_.size());
    contents_.append(data, std::min(size, room));
    if (size > room) throw RunError(error_number::kDiskFull);
  }

  void Store() override {
    file_.CheckOpen("store");
    if (files_.stops != nullptr) files_.stops->ThrowIfStopRequested();
    ++files_.stores;
  }

  void Close() override {
    file_.Close();
    files_.openPage.clear();
  }

 private:
  MemoryFileSystem& files_;
  MemoryFile file_;
  std::string& contents_;
};

}  // namespace

void MemoryFileSystem::Misuse(const std::string& what) {
  if (abortOnMisuse) {
    std::fprintf(stderr, "memory file system: %s\n", what.c_str());
    std::abort();
  }
  misuses.push_back(what);
}

std::unique_ptr<ReadableFile> MemoryFileSystem::OpenForReading(const std::string& name) {
  if (files.count(name) == 0) throw RunError(error_number::kFileNotFound);
  if (name == openPage) throw RunError(error_number::kAccessRefused);
  return std::make_unique<MemoryReader>(*this, name);
}

std::unique_ptr<WritableFile> MemoryFileSystem::CreateForWriting(const std::string& name,
                                                                 const std::string& keepIntact) {
  if (name == keepIntact && files.count(name) != 0) throw RunError(error_number::kAccessRefused);
  std::string& contents = files[name];
  contents.clear();
  openPage = name;
  return std::make_unique<MemoryWriter>(*this, contents);
}

}  // namespace dirweave::test
