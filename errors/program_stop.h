#pragma once

namespace dirweave {

/// Ends the run early without the error window: the break key (after "*Break*" is on the
/// screen), or a request from outside to stop. It is not a RunError; the main sequence catches
/// it and goes straight to the ending path.
struct ProgramStop {};

}  // namespace dirweave
