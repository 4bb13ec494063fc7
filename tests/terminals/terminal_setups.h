#pragma once

#include <string>
#include <vector>

namespace dirweave::terminals {

/// One terminal set-up of the suite: a terminal emulator (or tmux or GNU screen inside xterm)
/// that runs a driver script in an 80 x 25 window at the top left of an X display.
struct TerminalSetup {
  /// The name that the key cases' limits use ("xterm", "pterm", "tmux", ...).
  std::string name;
  /// The programs it needs; without one of them the set-up is skipped.
  std::vector<std::string> programs;
  /// Extra environment entries ("NAME=value").
  std::vector<std::string> environment;
  /// The command line that shows `driver` (a shell script) running in the terminal; `home`
  /// is the set-up's home directory, which may hold its configuration.
  std::vector<std::string> (*command)(const std::string& driver, const std::string& home);
  /// Writes the set-up's configuration files into `home` (nothing for most).
  void (*configure)(const std::string& home) = nullptr;
};

/// Every set-up of the suite, in a fixed order.
const std::vector<TerminalSetup>& TerminalSetups();

}  // namespace dirweave::terminals
