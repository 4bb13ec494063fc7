#pragma once

// The console's modes, cursor and colours: saved at start, set for the form, given back.

#include "errors/ending_steps.h"
#include "win/windows_api.h"

namespace dirweave {

/// Saves the console's input and output modes, its cursor and its text attributes when made,
/// and gives the modes and the cursor back, with the keys typed and not read thrown away, when
/// it goes (or at Restore, or as its ending step). The input modes follow InputModesFor, so
/// Quick Edit and Insert come back as the console had them. Until then an unhandled exception
/// gives all of it back, the attributes too, before the system ends the process
/// (SetUnhandledExceptionFilter). One at a time in a process: the exception filter reads what
/// the last one saved.
class ConsoleModes : public EndingStep {
 public:
  ConsoleModes(HANDLE input, HANDLE output);
  ~ConsoleModes() override;
  ConsoleModes(const ConsoleModes&) = delete;
  ConsoleModes& operator=(const ConsoleModes&) = delete;

  /// The form's input: each key as a record, Ctrl+C among them (processed input off), no
  /// line editing or echo, no selection with the mouse, window size changes reported.
  void EnterForm();
  /// Processed input on again: from now on Ctrl+C is the console's control event, which the
  /// conversion takes as the break key.
  void AllowBreakSignal();
  /// Gives back the modes and the cursor and throws away the keys not read. Only the first
  /// call does anything.
  void Restore();

  /// Restore, for the run ended on another thread.
  void FinishElsewhere(StopCause cause) noexcept override;

  /// The cursor as the console had it at start.
  const CONSOLE_CURSOR_INFO& ownCursor() const;
};

}  // namespace dirweave
