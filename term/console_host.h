#pragma once

#include <functional>
#include <memory>

#include "errors/descriptor_stops.h"
#include "screen/display.h"
#include "screen/key.h"

namespace dirweave {

/// The program's standard input and output as its keyboard and display. When standard input
/// is a terminal it is put into raw mode; when it is redirected each byte is one key. When
/// standard output is a terminal the screen model is drawn on it; otherwise nothing is sent
/// until the end, when the final screen is written as plain text lines (not when `holdsPage`
/// says that standard output is the page). Termination signals are caught (their handlers only
/// set flags) and the terminal is always given back, with the input not yet read discarded.
/// Once the form is done the terminal's interrupt key is on, so the break key reaches the
/// conversion as SIGINT.
class ConsoleHost {
 public:
  explicit ConsoleHost(std::function<bool(int fd)> holdsPage = {});
  ~ConsoleHost();
  ConsoleHost(const ConsoleHost&) = delete;
  ConsoleHost& operator=(const ConsoleHost&) = delete;

  Keyboard& keyboard();
  Display& display();
  /// True once SIGTERM, SIGHUP or (outside an answer) SIGINT has arrived.
  bool StopRequested() const;
  /// The stop request the file layer asks: SIGTERM and SIGHUP stop, SIGINT is the break key.
  const DescriptorStops& stops() const;
  /// The termination signal (SIGTERM, SIGHUP) that stopped the run, 0 when none did; the
  /// program ends by it once the terminal is given back.
  int StopSignal() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace dirweave
