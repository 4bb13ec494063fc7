#pragma once

#include <string>
#include <string_view>

#include "host/terminal_size.h"

namespace dirweave::test {

/// A pseudo-terminal for tests: the program's side is `terminal()`, the test plays the user and
/// the screen on `controller()`. Output processing is switched off on the terminal side, so
/// the controller reads exactly the bytes the program writes.
class PseudoTerminal {
 public:
  explicit PseudoTerminal(TerminalSize size = TerminalSize{25, 80});
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int terminal() const { return terminal_; }
  int controller() const { return controller_; }

  /// Types `bytes` as the user would.
  void Type(std::string_view bytes) const;
  /// Reads what the program wrote: at least `atLeast` bytes (waiting up to 5 seconds for
  /// them), then whatever else has come.
  std::string ReadOutput(std::size_t atLeast = 0) const;
  /// Waits (up to 5 seconds) until typed bytes can be read on the terminal side.
  bool WaitForTypedInput() const;
  /// Fills the terminal's output until it takes nothing more, as a terminal whose reader has
  /// stopped reading; writes through a description of its own, so terminal() stays as it is.
  void FillOutput() const;
  /// Sets the window size the terminal side reports.
  void Resize(TerminalSize size) const;
  /// Closes the controller side, as when the user's terminal goes away.
  void HangUp();

 private:
  int controller_ = -1;
  int terminal_ = -1;
};

}  // namespace dirweave::test
