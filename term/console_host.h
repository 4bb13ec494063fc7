#pragma once

#include <memory>

#include "screen/display.h"
#include "screen/key.h"

namespace dirweave {

/// The program's standard input and output as its keyboard and display. When standard input
/// is a terminal it is put into raw mode; when it is redirected each byte is one key. When
/// standard output is a terminal the screen model is drawn on it; otherwise nothing is sent
/// until the end, when the final screen is written as plain text lines. Termination signals
/// are caught (their handlers only set flags) and the terminal is always given back.
class ConsoleHost {
 public:
  ConsoleHost();
  ~ConsoleHost();
  ConsoleHost(const ConsoleHost&) = delete;
  ConsoleHost& operator=(const ConsoleHost&) = delete;

  Keyboard& keyboard();
  Display& display();
  /// True once SIGTERM, SIGHUP or (outside an answer) SIGINT has arrived.
  bool StopRequested() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace dirweave
