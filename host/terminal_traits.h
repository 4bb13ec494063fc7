#pragma once

#include <functional>

#include "host/charset.h"

namespace dirweave {

/// Which control sequences set the cursor's shape.
enum class CursorShapeCodes {
  kDecscusr,      ///< CSI n SP q, as xterm and its kin understand it
  kLinuxConsole,  ///< CSI ? n c of the Linux console, which would print the 'q' of DECSCUSR
};

/// What the drawing code needs to know about the terminal it draws on.
struct TerminalTraits {
  Charset charset = Charset::kUtf8;
  /// True when erasing (ECH, EL, ED) fills the cells with the current background colour; GNU
  /// screen without its bce setting fills them with the default colours instead.
  bool erasingKeepsBackground = true;
  CursorShapeCodes cursorShapeCodes = CursorShapeCodes::kDecscusr;
};

/// Reads an environment variable; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

/// The traits for the terminal the environment describes: the charset as given, the Linux
/// console's cursor codes when TERM is "linux" or starts with "linux-", and erasing without
/// background when the program runs directly inside GNU screen (STY set, TMUX not set).
TerminalTraits TraitsFromEnvironment(Charset charset, const EnvironmentLookup& lookup);

}  // namespace dirweave
