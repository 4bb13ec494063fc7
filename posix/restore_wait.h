#pragma once

#include <chrono>

namespace dirweave {

/// How long after a stop the program may wait for a terminal that has stopped reading to take
/// the bytes that give it back (its keyboard modes, the cursor, the colours): the part of the
/// second within which a stop ends the program that the rest of the ending does not need.
inline constexpr std::chrono::milliseconds kRestoreWait{800};

}  // namespace dirweave
