#pragma once

// The keys of the Windows console's input records.

#include <deque>
#include <functional>

#include "errors/program_stop.h"
#include "screen/key.h"
#include "win/console/console_display.h"
#include "win/console/console_modes.h"
#include "win/windows_api.h"

namespace dirweave {

/// The keyboard of a console in the form's modes: reads the console's input records and turns
/// each key record into the keys of the PC keyboard (AppendKeysOfRecord). While it waits it
/// asks `takeEvent` every few milliseconds for a control event that came (a Ctrl+C or
/// Ctrl+Break the console sent as an event is the break key, a close, logoff or shutdown
/// makes ReadKey throw ProgramStop), and has `display` (when the screen is drawn in the
/// console) follow the window when it moved or changed its size. The console going away also
/// throws ProgramStop.
class ConsoleKeyboard : public Keyboard {
 public:
  ConsoleKeyboard(HANDLE input, ConsoleModes& modes, ConsoleDisplay* display,
                  std::function<StopCause()> takeEvent);

  /// Hides the cursor as soon as Enter is read: the work that follows runs without it.
  Key ReadKey() override;
  /// Drops the keys decoded and the records the console holds.
  void DiscardTypeAhead() override;
  /// Processed input on: during the conversion Ctrl+C is a control event.
  void FormDone() override;

 private:
  void WaitForKeys();
  void ReadRecords();
  void FollowWindow();

  HANDLE input_;
  ConsoleModes& modes_;
  ConsoleDisplay* display_;
  std::function<StopCause()> takeEvent_;
  std::deque<Key> keys_;
};

}  // namespace dirweave
