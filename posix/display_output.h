#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "posix/descriptor_stops.h"

namespace dirweave {

/// Where a display writes, so that no write waits beyond a stop and nothing the program shares
/// with its caller is changed: a terminal or a pipe is written through a non-blocking
/// description of its own (opened by the terminal's name, or through /proc/self/fd), and where
/// none can be opened (a terminal of another user, after su) the shared one is written as it
/// is, asking for room before each write (WriteAll); its flags are never changed, so no ending,
/// not even by SIGKILL, leaves them changed. A regular file is written as it is. While it has
/// no room a write waits through `stops` until a stop is pending; then the rest of it is
/// dropped, and every later write puts out only what the descriptor takes at once, so the
/// ending never waits again but for the bytes that give a terminal back (WriteToGiveBack).
class DisplayOutput {
 public:
  DisplayOutput(int fd, const DescriptorStops& stops);
  ~DisplayOutput();
  DisplayOutput(const DisplayOutput&) = delete;
  DisplayOutput& operator=(const DisplayOutput&) = delete;

  /// The descriptor written to: the display's own description, or the one given.
  int fd() const { return own_ >= 0 ? own_ : given_; }
  /// Writes `bytes`; true when all of them went out.
  bool Write(std::string_view bytes);
  /// Writes the bytes that give the terminal back once a stop has cut a write: waits for room,
  /// whatever stop is pending, until kRestoreWait has passed since that stop (not at all when
  /// no stop has cut a write). True when all of them went out.
  bool WriteToGiveBack(std::string_view bytes);
  /// True once a write has dropped bytes for a stop.
  bool hurried() const { return hurriedAt_.has_value(); }

 private:
  int given_;
  int own_ = -1;
  const DescriptorStops& stops_;
  std::optional<std::chrono::steady_clock::time_point> hurriedAt_;
};

}  // namespace dirweave
