/*
 * Keeps files as strings in memory and records how they are used, for tests to check afterwards.
 * The readers and writers it hands out work on the shared state of their MemoryFileSystem, so they
 * must not outlive it. Each one raises openFiles when made and lowers it in Close alone, so a file
 * dropped without Close stays counted. openPage holds the name of the page from its creation until
 * its writer is closed.
 */
#include "convert/memory_file_system.h"

#include <algorithm>
#include <cstring>

#include "errors/error_numbers.h"
#include "errors/run_error.h"

namespace dirweave::test {

namespace {

class MemoryReader : public ReadableFile {
 public:
  MemoryReader(MemoryFileSystem& files, const std::string& name) : files_(files), name_(name) {
    ++files_.openFiles;
  }

  std::size_t Read(char* buffer, std::size_t size) override {
    if (files_.stops != nullptr) files_.stops->ThrowIfPending();
    files_.readRequests.push_back(size);
    // Counts a read that follows one which returned 0 bytes, that is, a caller that goes on after
    // being told of the end.
    if (endReported_) ++files_.readsAfterEnd;
    // The contents are looked up at every read, so a test may change the file between passes.
    const std::string& contents = files_.files[name_];
    // The min keeps the subtraction from wrapping when the contents have become shorter than the
    // position already reached; nothing is left then.
    const std::size_t left = contents.size() - std::min(position_, contents.size());
    const std::size_t count = std::min({size, left, files_.largestRead});
    std::memcpy(buffer, contents.data() + position_, count);
    position_ += count;
    endReported_ = count == 0;
    return count;
  }

  void Close() override { --files_.openFiles; }

 private:
  MemoryFileSystem& files_;
  std::string name_;
  std::size_t position_ = 0;
  bool endReported_ = false;
};

class MemoryWriter : public WritableFile {
 public:
  MemoryWriter(MemoryFileSystem& files, std::string& contents)
      : files_(files), contents_(contents) {
    ++files_.openFiles;
  }

  void Write(const char* data, std::size_t size) override {
    files_.writeBlocks.push_back(size);
    // Room is counted for this file alone. With roomOnDisk 100 and an empty file, a write of 150
    // bytes stores 100 and then raises the disk-full error.
    const std::size_t room = files_.roomOnDisk - std::min(files_.roomOnDisk, contents_.size());
    contents_.append(data, std::min(size, room));
    if (size > room) throw RunError(error_number::kDiskFull);
  }

  void Close() override {
    --files_.openFiles;
    files_.openPage.clear();
  }

 private:
  MemoryFileSystem& files_;
  std::string& contents_;
};

}  // namespace

std::unique_ptr<ReadableFile> MemoryFileSystem::OpenForReading(const std::string& name) {
  if (files.count(name) == 0) throw RunError(error_number::kFileNotFound);
  // A page still being written cannot be read until its writer's Close clears openPage.
  if (name == openPage) throw RunError(error_number::kAccessRefused);
  return std::make_unique<MemoryReader>(*this, name);
}

std::unique_ptr<WritableFile> MemoryFileSystem::CreateForWriting(const std::string& name,
                                                                 const std::string& keepIntact) {
  // This must come before the lookup below, which adds a missing entry, and before the clear,
  // which would destroy the file to be kept.
  if (name == keepIntact && files.count(name) != 0) throw RunError(error_number::kAccessRefused);
  std::string& contents = files[name];
  contents.clear();
  openPage = name;
  return std::make_unique<MemoryWriter>(*this, contents);
}

}  // namespace dirweave::test
