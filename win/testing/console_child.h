#pragma once

// A program run in a console of its own and driven through the console API, as a person at
// the keyboard drives it.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/console_cells.h"
#include "win/handle.h"
#include "win/testing/console_keys.h"
#include "win/windows_api.h"

namespace dirweave::test {

/// The input and output modes of a console.
struct ConsoleModePair {
  DWORD input = 0;
  DWORD output = 0;

  friend bool operator==(const ConsoleModePair&, const ConsoleModePair&) = default;
};

/// True under wine, whose consoles differ from Windows' own in a few ways that tests skip.
bool RunsUnderWine();

/// How long a wait for the program may take: it only ends a wait that fails, and a wait that
/// succeeds ends as soon as what it waits for is there.
inline constexpr std::chrono::seconds kConsoleWaitLimit{30};

/// A program started in a new console that this process shares with it. A holder process
/// (console_holder.exe beside this program) is started with CREATE_NEW_CONSOLE, shown but not
/// activated (a minimised window gives wine's console a window of 20 x 20), 80 x 25; this process
/// leaves its own console and attaches to the holder's, lets the holder go, sets the modes asked
/// for, notes the modes and the cursor, and starts the program in that console, which is its
/// standard input and output, in the folder given. The console then holds this process and the
/// program. Keys go in as input records (WriteConsoleInputW) and the screen comes back as the cells
/// (ReadConsoleOutputW) of the console's visible window. This process ignores the console's control
/// events. With `alone` the program is started later, by StartAlone, alone in the console. When
/// the object goes a program still running is ended and this process leaves the console. A failed
/// console call throws std::runtime_error.
class ConsoleChild {
 public:
  struct Options {
    std::wstring program;
    std::wstring folder;
    /// Set on the console before the program starts; when not given, as the console has them.
    std::optional<DWORD> inputMode;
    std::optional<DWORD> outputMode;
    /// The console's cursor before the program starts, when given.
    std::optional<CONSOLE_CURSOR_INFO> cursor;
    /// The program is not started with the console but by StartAlone.
    bool alone = false;
  };

  explicit ConsoleChild(const Options& options);
  ~ConsoleChild();
  ConsoleChild(const ConsoleChild&) = delete;
  ConsoleChild& operator=(const ConsoleChild&) = delete;

  /// Starts the program, given `alone`, as the only process of the console: it is made
  /// suspended, this process leaves the console, and then it runs. What was typed before waits
  /// in the console's input. Attach only once the program has shown that it runs (a file it
  /// made, a pipe it opened), so that it found itself alone at its start.
  void StartAlone();

  /// Types `text` key by key.
  void Type(std::u16string_view text) const;
  /// Presses and releases `key`.
  void Press(const KeyStroke& key) const;
  /// Sends `event` (CTRL_C_EVENT, CTRL_BREAK_EVENT) to every process of the console; false
  /// when the console refuses to.
  bool SendControlEvent(DWORD event) const;

  /// The 80 cells of `row` (1-25) of the visible window.
  std::vector<ConsoleCell> Row(int row) const;
  /// The characters of `row` (1-25) of the visible window.
  std::u16string RowText(int row) const;
  /// Waits until `shown` holds, asking it again whenever the program may have drawn; false
  /// when the program ended or the limit passed without it.
  bool WaitUntil(const std::function<bool()>& shown) const;
  /// Waits until `text` stands on `row` (1-25).
  bool WaitForText(int row, std::u16string_view text) const;
  /// Waits for the program's end: its exit status, or nothing when it still runs at the limit.
  std::optional<DWORD> WaitForExit() const;
  /// True while the program runs.
  bool Running() const;

  /// The console's modes as the program found them, and as they are now.
  const ConsoleModePair& ModesBefore() const { return modesBefore_; }
  ConsoleModePair ModesNow() const;
  /// The console's cursor as the program found it, and as it is now.
  const CONSOLE_CURSOR_INFO& CursorBefore() const { return cursorBefore_; }
  CONSOLE_CURSOR_INFO CursorNow() const;
  /// What differs now from the modes and the cursor the program found, one line each (empty
  /// when the program gave them all back).
  std::string ChangedSinceStart() const;
  /// Where the cursor stands in the visible window, in cells from 0.
  ConsolePosition CursorPlace() const;
  /// How many processes the console holds.
  int ProcessCount() const;

  /// Leaves the console, so that the program is alone in it.
  void Detach();
  /// Attaches to the program's console again; false when it has gone.
  bool Attach();

 private:
  void MakeConsole(const std::wstring& holder);
  bool TryAttach(DWORD processId);
  /// Starts the program in this console with `flags`; its main thread, when it is suspended.
  Handle StartProgram(DWORD flags);
  void WriteRecords(const std::vector<INPUT_RECORD>& records) const;
  SMALL_RECT Window() const;

  Options options_;
  Handle program_;
  DWORD programId_ = 0;
  Handle input_;
  Handle output_;
  bool attached_ = false;
  ConsoleModePair modesBefore_;
  CONSOLE_CURSOR_INFO cursorBefore_{};
};

}  // namespace dirweave::test
