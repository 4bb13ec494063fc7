#pragma once

#include <signal.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>

#include "posix/descriptor_stops.h"

namespace dirweave {

/// The signals the program reacts to, caught while an object of this class lives (one at a
/// time). The handlers only set flags; the program looks at them where it can act:
/// - SIGTERM and SIGHUP: a stop request from outside;
/// - SIGINT: the break key while a key is awaited, a stop request at any other time;
/// - SIGWINCH and SIGCONT: the terminal changed size or the program came back to the
///   foreground, so the picture must be drawn again; on SIGCONT the handler also takes the
///   terminal's run modes again (see RetakeTerminal);
/// - SIGTSTP, SIGTTIN and SIGTTOU: the handler lends the terminal to the shell (LendTerminal),
///   stops the process by the signal's default action, and once continued installs itself
///   again; a stop so takes effect at once, in the form and in the conversion alike. Once a
///   stop request or an interrupt is pending the run is ending and does not stop again.
/// SIGINT, SIGTERM, SIGHUP and the job stop signals that are ignored at start stay ignored.
/// The handlers are installed without SA_RESTART, so a wait, a blocking open, read or write
/// of a file, and a terminal call that stopped the program in the background, return when one
/// arrives. SIGPIPE is ignored, so a closed output makes writes
/// fail instead of ending the program with the terminal in raw mode; SIGXFSZ too, so a file-size
/// limit makes a write fail as on a full disk.
///
/// As the file layer's stop request: SIGTERM and SIGHUP are a stop request, a SIGINT that
/// nothing has taken is the break key; its waits for files block the handled signals around
/// the look at these flags, so that no stop can arrive unseen just before a wait.
class Signals : public DescriptorStops {
 public:
  /// Clears the flags and installs the handlers.
  Signals();
  /// Puts back the handling the signals had before.
  ~Signals() override;
  Signals(const Signals&) = delete;
  Signals& operator=(const Signals&) = delete;

  /// True once SIGTERM or SIGHUP has arrived. Stays true.
  bool StopRequested() const;
  /// The first of SIGTERM and SIGHUP that arrived, 0 when neither did.
  int StopSignal() const;
  /// kStopRequest after SIGTERM or SIGHUP, else kBreakKey while a SIGINT is pending.
  StopCause Pending() const override;
  /// True while a SIGINT has arrived that nothing has taken yet.
  bool InterruptPending() const;
  /// Takes a pending SIGINT: true when there was one.
  bool TakeInterrupt();
  /// Notes the break key, read from the keyboard by other means than a key wait: from now on
  /// an interrupt is pending.
  void NoteBreakKey();
  /// Takes a pending repaint request (SIGWINCH or SIGCONT): true when there was one.
  bool TakeRefresh();
  /// True when any flag is set that a waiting key read must act on.
  bool AnyPending() const;
  /// True when a stop request or an interrupt is pending: Pending() is not kNone.
  bool StopOrInterruptPending() const;
  /// Waits for a file as the file layer asks; a repaint request does not end the wait.
  WaitEnd WaitUntilReady(int descriptor, Readiness readiness,
                         std::optional<std::chrono::milliseconds> limit) const override;

  /// The signals with handlers: blocked while a wait checks the flags, so that none can arrive
  /// between the check and the wait.
  static sigset_t Handled();

 private:
  static constexpr std::size_t kHandledCount = 5;

  static constexpr std::size_t kIgnoredCount = 2;

  static constexpr std::size_t kJobStopCount = 3;

  std::array<struct sigaction, kHandledCount> saved_{};
  std::array<struct sigaction, kIgnoredCount> savedIgnored_{};
  std::array<struct sigaction, kJobStopCount> savedJobStops_{};
};

/// Ends the process by `number` with its default action, as if the signal had not been caught:
/// the caller sees that it was stopped.
[[noreturn]] void EndBySignal(int number);

}  // namespace dirweave
