/*
 * Keeps files as named strings in memory and hands out readers and writers that work directly on
 * those strings. Each handle enforces its order of use: no access after `Close`, no second
 * `Close`, and a `Close` before it is destroyed. Handles refer to the file system's strings and
 * its count of open files, so it must outlive them.
 */
#include "fuzz/memory_file_system.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "errors/error_numbers.h"
#include "errors/run_error.h"
#include "fuzz/require.h"

namespace dirweave::fuzz {

namespace {

constexpr std::size_t kRequestSize = 512;

}  // namespace

class MemoryFileSystem::Reader : public ReadableFile {
 public:
  // Refers to the stored text without copying it, so the text must not shrink while it is being
  // read.
  Reader(const std::string& contents, std::size_t largestRead, int& openCount)
      : contents_(contents), largestRead_(largestRead), openCount_(openCount) {
    ++openCount_;
  }
  ~Reader() override { Require(closed_, "a listing was dropped without being closed"); }

  std::size_t Read(char* buffer, std::size_t size) override {
    Require(!closed_, "read from a closed listing");
    Require(!endReported_, "read again after the end of the listing was reported");
    Require(size == kRequestSize, "the listing is read in requests of other than 512 bytes");
    std::size_t count = std::min(size, contents_.size() - position_);
    // A cap of 0 means none: 1000 bytes then come as 512, 488 and 0.
    if (largestRead_ != 0) count = std::min(count, largestRead_);
    std::memcpy(buffer, contents_.data() + position_, count);
    position_ += count;
    // Only a read of 0 bytes reports the end; a short one does not. An empty file reports it at
    // once.
    if (count == 0) endReported_ = true;
    return count;
  }

  void Close() override {
    Require(!closed_, "a listing was closed twice");
    closed_ = true;
    // Counted down here and not in the destructor, so the count follows explicit closes.
    --openCount_;
  }

 private:
  const std::string& contents_;
  std::size_t largestRead_;
  int& openCount_;
  std::size_t position_ = 0;
  bool endReported_ = false;
  bool closed_ = false;
};

class MemoryFileSystem::Writer : public WritableFile {
 public:
  Writer(std::string& contents, int& openCount) : contents_(contents), openCount_(openCount) {
    ++openCount_;
  }
  ~Writer() override { Require(closed_, "a page was dropped without being closed"); }

  void Write(const char* data, std::size_t size) override {
    Require(!closed_, "write to a closed page");
    contents_.append(data, size);
  }

  void Close() override {
    Require(!closed_, "a page was closed twice");
    closed_ = true;
    --openCount_;
  }

 private:
  std::string& contents_;
  int& openCount_;
  bool closed_ = false;
};

MemoryFileSystem::MemoryFileSystem(std::size_t largestRead) : largestRead_(largestRead) {}

MemoryFileSystem::~MemoryFileSystem() = default;

void MemoryFileSystem::Put(const std::string& name, std::string contents) {
  files_[name] = std::move(contents);
}

const std::string& MemoryFileSystem::Contents(const std::string& name) const {
  // Uses `find` because `[]` would create a missing file.
  auto found = files_.find(name);
  Require(found != files_.end(), "no file of that name");
  return found->second;
}

std::unique_ptr<ReadableFile> MemoryFileSystem::OpenForReading(const std::string& name) {
  auto found = files_.find(name);
  if (found == files_.end()) throw RunError(error_number::kFileNotFound);
  // Reached only for a file that exists, so failed opens are not counted.
  ++readOpens_;
  return std::make_unique<Reader>(found->second, largestRead_, openCount_);
}

std::unique_ptr<WritableFile> MemoryFileSystem::CreateForWriting(const std::string& name,
                                                                 const std::string& keepIntact) {
  // Checked before the entry is touched, so a refusal leaves the protected file's contents as they
  // were. If that file does not exist, its name may be created.
  if (name == keepIntact && files_.count(name) != 0) throw RunError(error_number::kAccessRefused);
  std::string& contents = files_[name];
  // An existing file is emptied on opening, even if nothing is written afterwards.
  contents.clear();
  return std::make_unique<Writer>(contents, openCount_);
}

}  // namespace dirweave::fuzz
