#pragma once

// A listing served through a named pipe, so that a test knows when the program reads it and
// decides when the reading goes on.

#include <array>
#include <string>
#include <thread>

#include "win/handle.h"

namespace dirweave::test {

/// A named pipe of two instances, one for each of the program's two reads of a listing. Each
/// instance waits for its reader and, once Release is called, writes `contents` and ends, so
/// that the reader sees the listing and then its end. Until then the program waits in its
/// first read.
class ListingPipe {
 public:
  explicit ListingPipe(std::string contents);
  ~ListingPipe();
  ListingPipe(const ListingPipe&) = delete;
  ListingPipe& operator=(const ListingPipe&) = delete;

  /// The name to answer as the listing (\\.\pipe\...), in code page 437 as the form takes it.
  const std::string& name() const { return name_; }
  /// Waits until the program has opened the listing; false at the limit of the console waits.
  bool WaitForReader() const;
  /// Lets both instances deliver the listing.
  void Release() const;

 private:
  /// Serves one instance on a thread of its own, which closes `pipe` when it is done.
  void Serve(Handle pipe, HANDLE connected) const;
  /// Waits for `event` or the stop; false at the stop.
  bool AwaitOrStop(HANDLE event) const;

  std::string contents_;
  std::string name_;
  Handle released_;
  Handle stopping_;
  std::array<Handle, 2> connected_;
  std::array<std::thread, 2> servers_;
};

}  // namespace dirweave::test
