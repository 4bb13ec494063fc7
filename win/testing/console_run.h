#pragma once

// The Windows program in a console of its own beside the same run in this process.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/testing/recording_display.h"
#include "app/testing/scripted_keyboard.h"
#include "convert/clock.h"
#include "convert/testing/memory_file_system.h"
#include "errors/testing/stop_after_asks.h"
#include "screen/text_screen.h"
#include "win/testing/console_child.h"
#include "win/testing/console_keys.h"
#include "win/testing/temp_folder.h"

namespace dirweave::test {

/// dirweave.exe (beside this program) in a console of its own (ConsoleChild), in a fresh
/// folder, side by side with the same run in this process on files held in memory (the
/// expected run): every key goes to both, so the console must end up showing what the
/// expected run's screen model holds, and the page must be the expected run's page. The
/// expected run takes the date read when the program started.
class ConsoleRun {
 public:
  using Files = std::vector<std::pair<std::string, std::string>>;

  /// Puts `files` into the folder and into the expected run, starts the program with the
  /// modes `console` asks for, and waits until the form is on the screen; with `alone` in
  /// `console` the program waits for StartAlone, and the keys typed until then for it.
  explicit ConsoleRun(const Files& files, ConsoleChild::Options console = {});

  /// Types ASCII `text` into both.
  void Type(std::string_view text);
  /// Types `text` in the console and the code page 437 bytes `glyphs` in the expected run.
  void Type(std::u16string_view text, std::string_view glyphs);
  /// Presses `key` in both.
  void Press(const KeyStroke& key);
  /// Presses `key` in the expected run alone, for a key the console gets as a control event.
  void PressInExpectedOnly(Key key);
  /// Type(text), then Enter.
  void Line(std::string_view text);
  /// Types the answers after the first two of the example run, which writes uploads.htm.
  void AnswerTheRest();

  /// Gives the expected run a file that the program finds elsewhere (a pipe).
  void PutInExpected(const std::string& name, const std::string& contents);
  /// Makes the expected run's conversion stop at its first read of the listing, as the break
  /// key stops the program's.
  void StopExpectedConversion();
  /// Runs the expected run to its end and returns its final screen.
  const TextScreen& ExpectedScreen();
  /// The page the expected run wrote under `name`.
  std::string ExpectedFile(const std::string& name);
  /// The date the expected run takes.
  const LocalDate& date() const { return date_; }

  /// The cells of the first `rows` rows where the console's window differs from `screen`, as
  /// readable lines (empty when it shows exactly that).
  std::string DifferencesFrom(const TextScreen& screen, int rows = TextScreen::kRows) const;
  /// Waits until the console shows `screen`; the differences left (empty on success).
  std::string WaitUntilShown(const TextScreen& screen) const;

  /// The console and the program in it.
  ConsoleChild& console() { return *console_; }
  bool FileExists(const std::string& name) const;
  /// Waits until `name` is in the folder, told by the folder's change notifications; false at
  /// the limit of the console waits.
  bool WaitForFile(const std::string& name) const;
  std::string File(const std::string& name) const;

 private:
  TempFolder folder_;
  LocalDate date_;
  ScriptedKeyboard expectedKeys_;
  RecordingDisplay expectedDisplay_;
  MemoryFileSystem expectedFiles_;
  StopAfterAsks<> expectedStop_;
  TextScreen expectedScreen_;
  bool expectedRan_ = false;
  std::unique_ptr<ConsoleChild> console_;
};

}  // namespace dirweave::test
