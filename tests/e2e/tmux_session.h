#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace dirweave::e2e {

/// True when a tmux binary can be run here.
bool TmuxAvailable();

/// One program running in a private tmux server with a fixed-size window. The server is
/// killed when the session goes away.
class TmuxSession {
 public:
  /// Starts `command` through /bin/sh in a window of `columns` x `rows`, with `locale` as LANG
  /// and LC_ALL, in the working directory `directory`.
  TmuxSession(const std::string& command, int columns, int rows, const std::string& locale,
              const std::string& directory);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  /// Types `text` literally.
  void Type(const std::string& text);
  /// Sends tmux key names ("Enter", "Left", "C-c", "BSpace", ...).
  void Keys(const std::vector<std::string>& names);
  /// The pane as tmux shows it, with its colours as SGR sequences, trailing blanks kept.
  std::string Capture();
  /// The pane's cursor, 1-based.
  int CursorRow();
  int CursorColumn();
  /// True when the pane's cursor is shown.
  bool CursorShown();
  /// True when the pane's keypad is in application mode.
  bool ApplicationKeypad();
  /// Changes the window size.
  void Resize(int columns, int rows);
  /// Runs a tmux command against this session's server and returns what it printed.
  std::string Tmux(const std::string& arguments);
  /// Waits until `done` holds for the current capture, or `limit` passes; returns whether it
  /// held.
  bool WaitFor(const std::function<bool(const std::string&)>& done,
               std::chrono::milliseconds limit = std::chrono::milliseconds(10000));

 private:
  std::string socket_;
};

}  // namespace dirweave::e2e
