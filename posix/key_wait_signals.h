#pragma once

#include <functional>

#include "posix/signals.h"

namespace dirweave {

/// What a wait for a key does about the signals that have arrived: throws ProgramStop for a
/// stop request, calls `onRefresh` for a repaint request, and returns true for an interrupt,
/// which the caller hands out as the break key.
bool TakeKeyWaitSignals(Signals& signals, const std::function<void()>& onRefresh);

}  // namespace dirweave
