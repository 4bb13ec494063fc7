#pragma once

#include <functional>
#include <memory>

#include "posix/descriptor_stops.h"
#include "screen/display.h"
#include "screen/key.h"

namespace dirweave {

/// The program's standard input and output as its keyboard and display. When standard input
/// is a terminal the keys are typed on it; when it is redirected each byte is one key. When
/// standard output is a terminal the screen model is drawn on it; otherwise nothing is sent
/// until the end, when the final screen is written as plain text lines (not when `holdsPage`
/// says that standard output is the page). The terminal of the keys (KeyTerminal: standard
/// input, or the screen's terminal when only the answers are redirected) is put into raw mode,
/// so its signal keys stay off throughout, whatever the answers' source: the program reads
/// Ctrl+C itself (BreakKeyWatch) while a write waits for the terminal and throughout the
/// conversion, so that the break key reaches the run and no other process, and other keys
/// typed meanwhile never reach the shell. Termination signals are caught (their handlers only
/// set flags) and the terminal is always given back, with the input not yet read discarded.
class TerminalHost {
 public:
  explicit TerminalHost(std::function<bool(int fd)> holdsPage = {});
  ~TerminalHost();
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  Keyboard& keyboard();
  Display& display();
  /// True once SIGTERM, SIGHUP or (outside an answer) SIGINT has arrived.
  bool StopRequested() const;
  /// The stop request the file layer asks: SIGTERM and SIGHUP stop, SIGINT and (once the form
  /// is done) Ctrl+C typed on the terminal are the break key.
  const DescriptorStops& stops() const;
  /// The termination signal (SIGTERM, SIGHUP) that stopped the run, 0 when none did; the
  /// program ends by it once the terminal is given back.
  int StopSignal() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace dirweave
