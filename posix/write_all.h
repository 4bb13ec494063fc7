#pragma once

#include <string_view>

#include "posix/descriptor_stops.h"

namespace dirweave {

/// How long a write of the terminal layer may wait for room.
enum class RoomWait {
  kUntilStop,  ///< while the descriptor is full, until a stop is pending
  kNone,       ///< not at all: what the descriptor does not take at once is dropped
};

/// Writes all of `bytes` to `fd` in as few write() calls as the descriptor takes (one, as a
/// rule), going on after partial writes. While a non-blocking descriptor is full it waits
/// through `stops` as `wait` allows; a pending stop ends that wait, and also a blocking write
/// that a signal interrupts, and the rest is dropped. Returns false when bytes were dropped so;
/// gives up silently (true) on any other error: a display that has gone cannot be told about it.
bool WriteAll(int fd, std::string_view bytes, const DescriptorStops& stops,
              RoomWait wait = RoomWait::kUntilStop);

}  // namespace dirweave
