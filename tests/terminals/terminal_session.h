#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "tests/terminals/key_cases.h"
#include "tests/terminals/terminal_setups.h"
#include "tests/terminals/x_display.h"

namespace dirweave::terminals {

/// One terminal set-up on an X display of its own, with a home directory of its own, running
/// the program once for each of `runs` run directories in turn (each under `script`, which
/// logs every byte the program writes into the run's "typescript" and leaves its exit status
/// in "status"). Keys go to the terminal as real key events (xdotool through XTEST, to
/// whichever window has the focus).
class TerminalSession {
 public:
  TerminalSession(const TerminalSetup& setup, const std::string& program,
                  const std::string& directory, const std::vector<std::string>& runs);
  ~TerminalSession();

  /// Waits until run `run` shows the form and waits for the first key. False when it does
  /// not within the limit.
  bool WaitForForm(const std::string& run);
  /// Gives the terminal's window the keyboard focus and the pointer.
  void Focus();
  /// Sends one step as the operator would do it.
  void Do(const Step& step);
  /// Waits until the program has written nothing for a while.
  void WaitQuiet(const std::string& run);
  /// The number of bells the program has written in the run so far.
  int Bells(const std::string& run) const;
  /// The program's output in the run so far.
  std::string Output(const std::string& run) const;
  /// Waits for the run's program to end and returns its exit status; nothing on time-out.
  std::optional<int> WaitForEnd(const std::string& run);
  /// A screenshot of the whole display as PPM bytes.
  std::string Screenshot() const;
  /// The path of `name` in the run's directory.
  std::string Path(const std::string& run, const std::string& name) const;
  /// The terminal's own log, for failure reports.
  std::string Log() const;

 private:
  std::string directory_;
  std::unique_ptr<XDisplay> display_;
  std::unique_ptr<test::ChildProcess> terminal_;
};

/// Reads a whole file; empty when it is missing.
std::string ReadFile(const std::string& path);

}  // namespace dirweave::terminals
