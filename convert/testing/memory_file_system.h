// Files held in memory, for the tests and fuzz targets of the conversion.
#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "convert/file_system.h"
#include "errors/program_stop.h"

namespace dirweave::test {

/// Files held in memory, for tests and fuzz targets of the reader and the writer. Records the
/// size of every read request and of every block written, can deliver short reads and can fill
/// up. It also watches how its files are used: a read or write after the file's close, a second
/// close, or a file dropped without a close is a misuse. The file system must outlive its files.
class MemoryFileSystem : public FileSystem {
 public:
  /// The files by name; tests put listings here and read pages from here.
  std::map<std::string, std::string> files;
  /// The size asked for by every Read, in order, over all opened listings.
  std::vector<std::size_t> readRequests;
  /// The size of every block handed to Write, in order.
  std::vector<std::size_t> writeBlocks;
  /// A Read delivers at most this many bytes.
  std::size_t largestRead = std::numeric_limits<std::size_t>::max();
  /// A page holds at most this many bytes; a write beyond raises 61 after storing what fits.
  std::size_t roomOnDisk = std::numeric_limits<std::size_t>::max();
  /// Read requests made after the file had reported its end.
  int readsAfterEnd = 0;
  /// Files opened and not yet closed.
  int openFiles = 0;
  /// Asked before every Read, as the real files ask theirs: a pending stop throws ProgramStop;
  /// and before every Store: a pending stop request from outside throws it, nothing stored.
  const StopRequest* stops = nullptr;
  /// The pages stored, over the whole life of the file system.
  int stores = 0;
  /// The name of the page while it is open for writing; empty otherwise.
  std::string openPage;
  /// Files opened for reading, over the whole life of the file system.
  int readOpens = 0;
  /// When true, a misuse is written to standard error and ends the process with abort() at
  /// the place where it happens, so that no test or fuzz input passes over it. A test of the
  /// checks themselves turns it off and reads `misuses`.
  bool abortOnMisuse = true;
  /// Every misuse of a file, in order, as one sentence each, while abortOnMisuse is off.
  std::vector<std::string> misuses;

  /// Aborts on the misuse `what`, or records it when abortOnMisuse is off.
  void Misuse(const std::string& what);

  /// RunError 53 when there is no such file, 75 when it is the page being written.
  std::unique_ptr<ReadableFile> OpenForReading(const std::string& name) override;
  /// RunError 75 when `name` is `keepIntact` and exists.
  std::unique_ptr<WritableFile> CreateForWriting(const std::string& name,
                                                 const std::string& keepIntact) override;
};

}  // namespace dirweave::test
