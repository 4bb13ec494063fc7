#pragma once

// Whether the program runs in a console window of its own, which closes when it ends.

#include <string_view>

namespace dirweave {

/// What the console tells of the program's place in it.
struct ConsoleSession {
  unsigned processCount = 0;  ///< processes attached to the console, the program's included
  bool inputRedirected = false;
  bool outputRedirected = false;
  /// A person sees the console: its window is shown, or it is the pseudo console of a terminal
  /// program. Not so for a hidden window, or wine's console on a Unix terminal.
  bool seen = false;
};

/// True when the console is the program's alone and seen, with neither standard stream
/// redirected: started from Explorer, a shortcut or `start`, its window closes when the
/// program ends, so the program waits for a key first. From cmd, PowerShell or a script
/// (another process on the console, or a stream redirected) it does not.
bool WaitsForKeyAtEnd(const ConsoleSession& session);

/// What the bottom row says while the program waits for that key.
constexpr std::u16string_view kCloseWindowPrompt = u"Press any key to close this window";
/// The row of the prompt (1-based, in the form's window).
constexpr int kCloseWindowPromptRow = 25;

}  // namespace dirweave
