#pragma once

#include <chrono>
#include <string_view>

#include "posix/descriptor_stops.h"

namespace dirweave {

/// How long a write of the terminal layer may wait for room.
enum class RoomWait {
  kUntilStop,  ///< while the descriptor is full, until a stop is pending
  kNone,       ///< not at all: what the descriptor does not take at once is dropped
};

/// Writes all of `bytes` to `fd` in as few write() calls as the descriptor takes (one, as a
/// rule), going on after partial writes. While the descriptor is full it waits through `stops`
/// as `wait` allows; a pending stop ends that wait, and also a blocking write that a signal
/// interrupts, and the rest is dropped. A descriptor that blocks is asked for room before each
/// write, so that no write waits for room unseen by the stops: a pipe is handed at most
/// PIPE_BUF bytes at a time, which a pipe with any room takes whole; a terminal or socket that
/// takes less than it is handed keeps the write waiting until a signal (a stop) interrupts it.
/// The descriptor's flags are never changed. Returns false when bytes were dropped; gives up
/// silently (true) on any other error: a display that has gone cannot be told about it.
bool WriteAll(int fd, std::string_view bytes, const DescriptorStops& stops,
              RoomWait wait = RoomWait::kUntilStop);

/// Writes as WriteAll does, but waits for room until `deadline` whatever stop is pending: for
/// the bytes that give a terminal back once a stop has cut its output. False when bytes were
/// dropped.
bool WriteBefore(int fd, std::string_view bytes, std::chrono::steady_clock::time_point deadline);

}  // namespace dirweave
