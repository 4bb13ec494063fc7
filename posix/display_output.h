#pragma once

#include <string_view>

#include "posix/descriptor_stops.h"

namespace dirweave {

/// Where a display writes, so that no write waits beyond a stop: a terminal is written
/// through a non-blocking description of its own (the one the shell shares stays as it is),
/// any other descriptor is non-blocking during each write. While it has no room a write waits
/// through `stops` until a stop is pending; then the rest of it is dropped, and every later
/// write puts out only what the descriptor takes at once, so the ending never waits again.
class DisplayOutput {
 public:
  DisplayOutput(int fd, const DescriptorStops& stops);
  ~DisplayOutput();
  DisplayOutput(const DisplayOutput&) = delete;
  DisplayOutput& operator=(const DisplayOutput&) = delete;

  /// The descriptor written to: the terminal's own description, or the one given.
  int fd() const { return own_ >= 0 ? own_ : given_; }
  void Write(std::string_view bytes);
  /// True once a write has dropped bytes for a stop.
  bool hurried() const { return hurried_; }

 private:
  int given_;
  int own_ = -1;
  const DescriptorStops& stops_;
  bool hurried_ = false;
};

}  // namespace dirweave
