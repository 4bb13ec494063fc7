#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/testing/recording_display.h"
#include "app/testing/scripted_keyboard.h"
#include "convert/testing/memory_file_system.h"
#include "errors/program_stop.h"
#include "posix/testing/settable_stop.h"
#include "posix/testing/temp_directory.h"
#include "screen/key.h"
#include "screen/text_screen.h"
#include "tests/e2e/tmux_session.h"

namespace dirweave::e2e {

/// A key as tmux names it and as the program sees it.
struct NamedKey {
  const char* tmuxName;
  Key key;
};

/// The real program running in tmux in a fresh directory, side by side with the same run
/// in-process (the oracle) on files held in memory: every key goes to both, so the terminal
/// must end up showing exactly what the oracle's screen model holds.
class TerminalRun {
 public:
  struct Options {
    int columns = 80;
    int rows = 25;
    std::string locale = "C.UTF-8";
    /// When not empty, the program's standard input is a file with these bytes.
    std::string redirectedInput;
    /// After the program, a shell reads for a second what is left of the terminal's input and
    /// runs it, as the user's shell would.
    bool shellReadsTheRest = false;
    /// The calling shell runs the program as a job of its own (set -m, as an interactive
    /// shell does); without it the program shares the shell's process group, as in a script.
    bool jobControl = true;
    /// The shell command that starts the program; empty for the POSIX build's dirweave.
    std::string program;
  };

  /// Puts `files` into the run's directory and into the oracle, and starts the program.
  TerminalRun(const Options& options,
              const std::vector<std::pair<std::string, std::string>>& files);

  /// Types text into both.
  void Type(const std::string& text);
  /// Types `sent` in the terminal and the code page 437 bytes it stands for in the oracle.
  void Type(const std::string& sent, const std::string& oracleBytes);
  /// Presses a key in both.
  void Press(const NamedKey& key);
  /// Type(text), then Enter.
  void Line(const std::string& text);

  /// Waits until the pane shows `model`; returns the differences left (empty on success).
  std::string WaitUntilShown(const TextScreen& model);
  /// Runs the oracle to its end and returns its final screen.
  const TextScreen& OracleFinal();
  /// Makes the oracle's conversion stop at its first read of the listing, as the real program
  /// does when `cause` comes while it converts.
  void StopOracleConversion(StopCause cause);
  /// Gives the oracle a file that the real program finds elsewhere (a device, a pipe).
  void PutInOracle(const std::string& name, const std::string& contents);

  /// Waits for the program to end; false when it did not within the time limit.
  bool WaitForEnd();

  /// The exit status as the shell gives it: 128 plus the number of a signal that ended it.
  int ExitStatus() const;
  /// Where `name` lies in the run's directory.
  std::string Path(const std::string& name) const;
  std::string SttyBefore() const;
  std::string SttyAfter() const;
  bool FileExists(const std::string& name) const;
  std::string File(const std::string& name) const;
  /// The file the oracle wrote under `name`.
  std::string OracleFile(const std::string& name) const;
  /// Sends a signal to the running program.
  void Signal(const std::string& signalName);
  /// The running program's process id, 0 when it is not running.
  int ProgramPid() const;

  TmuxSession& tmux() { return *tmux_; }
  const Options& options() const { return options_; }

 private:
  Options options_;
  test::TempDirectory directory_;
  std::unique_ptr<TmuxSession> tmux_;
  test::ScriptedKeyboard oracleKeys_;
  test::RecordingDisplay oracleDisplay_;
  test::MemoryFileSystem oracleFiles_;
  test::SettableStop oracleStop_;
  TextScreen oracleScreen_;
  bool oracleRan_ = false;
};

/// Makes `path` an endless listing: a link to the system's endless source of zero bytes, which
/// the reader drops, so that a conversion of it runs until something stops it.
void MakeEndlessListing(const std::string& path);

/// Expects the page `name` of `run` to be the start of the in-process run's page, cut before
/// the table's end: the conversion was stopped, and what was written stayed.
void ExpectPageCutByTheStop(TerminalRun& run, const std::string& name = "uploads.htm");

/// The keys the tests press.
namespace keys {
inline const NamedKey kEnter{"Enter", Key::Of(KeyKind::kEnter)};
inline const NamedKey kLeft{"Left", Key::Of(KeyKind::kLeft)};
inline const NamedKey kRight{"Right", Key::Of(KeyKind::kRight)};
inline const NamedKey kHome{"Home", Key::Of(KeyKind::kHome)};
inline const NamedKey kEnd{"End", Key::Of(KeyKind::kEnd)};
inline const NamedKey kDelete{"DC", Key::Of(KeyKind::kDelete)};
inline const NamedKey kInsert{"IC", Key::Of(KeyKind::kInsert)};
inline const NamedKey kBackspace{"BSpace", Key::Of(KeyKind::kBackspace)};
inline const NamedKey kWordLeft{"C-Left", Key::Of(KeyKind::kWordLeft)};
inline const NamedKey kTab{"Tab", Key::Of(KeyKind::kTab)};
inline const NamedKey kUp{"Up", Key::Of(KeyKind::kRefused)};
inline const NamedKey kF1{"F1", Key::Of(KeyKind::kSilent)};
inline const NamedKey kBreak{"C-c", Key::Of(KeyKind::kBreak)};
}  // namespace keys

}  // namespace dirweave::e2e
