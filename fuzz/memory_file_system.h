#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "convert/file_system.h"

namespace dirweave::fuzz {

/// Files held in memory, for driving the conversion without a disk. It checks how the
/// conversion uses them, and abort()s on misuse: a read after the end was reported, a request
/// that is not 512 bytes, a use after close, a second close, a file dropped without a close.
class MemoryFileSystem : public FileSystem {
 public:
  /// `largestRead` caps how many bytes one read delivers (short reads are allowed by the
  /// interface); 0 means no cap.
  explicit MemoryFileSystem(std::size_t largestRead = 0);
  ~MemoryFileSystem() override;

  void Put(const std::string& name, std::string contents);
  /// The contents of a file; abort() when there is none of that name.
  const std::string& Contents(const std::string& name) const;
  /// How many files are open now.
  int OpenCount() const { return openCount_; }
  /// How many times a file was opened for reading.
  int ReadOpens() const { return readOpens_; }

  std::unique_ptr<ReadableFile> OpenForReading(const std::string& name) override;
  std::unique_ptr<WritableFile> CreateForWriting(const std::string& name,
                                                 const std::string& keepIntact) override;

 private:
  class Reader;
  class Writer;
  std::size_t largestRead_;
  std::map<std::string, std::string> files_;
  int openCount_ = 0;
  int readOpens_ = 0;
};

}  // namespace dirweave::fuzz
