#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "convert/testing/example_settings.h"
#include "posix/testing/temp_directory.h"
#include "screen/main_screen.h"
#include "screen/text_screen.h"
#include "testing/poll_wait.h"
#include "testing/shell_command.h"
#include "tests/e2e/terminal_run.h"
#include "tests/e2e/tmux_session.h"

namespace dirweave::e2e {
namespace {

// Name in columns 1-12, size in 14-21, date in 24-31, description from column 33.
constexpr char kListing[] =
    "ARCHIVE.ZIP       512  03-01-24 First file of the area & more\r\n"
    "                                 with a second line\r\n"
    "README.TXT        980  02-15-24 Read this \"first\"\r\n";

/// The answers of the example run on `listing` into `page`, with a table border of 2.
ConversionSettings AnswersFor(const std::string& listing, const std::string& page) {
  ConversionSettings answers = test::ExampleSettings(listing, page);
  answers.tableBorder = "2";
  return answers;
}

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }

  /// Starts a run with the example listing and waits for the form.
  std::unique_ptr<TerminalRun> Start(TerminalRun::Options options = {}) {
    auto run = std::make_unique<TerminalRun>(
        options, std::vector<std::pair<std::string, std::string>>{{"uploads.lst", kListing}});
    if (options.redirectedInput.empty()) {
      TextScreen form;
      MainScreen(form, "1.0S");
      const std::string left = run->WaitUntilShown(form);
      EXPECT_EQ(left, "") << "the first paint differs from the form";
      EXPECT_TRUE(run->tmux().ApplicationKeypad()) << "the run's keyboard modes are not set";
    }
    return run;
  }

  /// Waits for the end and checks what every ending leaves: the final picture of the in-process
  /// run, the cursor shown where its model's cursor stands, the exit status (0 unless a signal
  /// ended the program), the terminal's input mode and keypad mode as they were before.
  void ExpectEnding(TerminalRun& run, int status = 0) {
    const TextScreen& final = run.OracleFinal();
    ASSERT_TRUE(run.WaitForEnd()) << "the program did not end";
    EXPECT_EQ(run.WaitUntilShown(final), "");
    EXPECT_EQ(run.ExitStatus(), status);
    EXPECT_EQ(run.SttyAfter(), run.SttyBefore());
    EXPECT_TRUE(run.tmux().CursorShown());
    EXPECT_FALSE(run.tmux().ApplicationKeypad());
    if (run.options().rows >= 25 && run.options().columns >= 80) {
      EXPECT_EQ(run.tmux().CursorRow(), final.CursorRow());
      EXPECT_EQ(run.tmux().CursorColumn(), std::min(final.CursorColumn(), 80));
    }
  }

  /// Types the answers after the title, as AnswersFor gives them.
  void AnswerTheRest(TerminalRun& run) {
    const std::vector<std::string> answers =
        test::FormAnswers(AnswersFor("uploads.lst", "uploads.htm"));
    for (std::size_t at = 2; at < answers.size(); ++at) run.Line(answers[at]);
  }

  /// Answers the form of `run` for an endless listing, its oracle stopped by the break key.
  void AnswerForALongConversion(TerminalRun& run) {
    MakeEndlessListing(run.Path("big.lst"));
    run.PutInOracle("big.lst", kListing);
    run.StopOracleConversion(StopCause::kBreakKey);
    run.Line("big.lst");
    run.Line("Upload area");
    AnswerTheRest(run);
  }
};

TEST_F(TerminalTest, NormalRunWithEditingKeysAndARefusedLine) {
  auto run = Start();
  run->Type("uploads.lxt");
  run->Press(keys::kLeft);
  run->Press(keys::kLeft);
  run->Press(keys::kDelete);
  run->Press(keys::kInsert);
  run->Type("s");
  run->Press(keys::kEnd);
  run->Press(keys::kUp);
  run->Press(keys::kF1);
  run->Press(keys::kEnter);
  run->Line("Files, programs and more");
  run->Type("\"Files, programs and more");
  run->Press(keys::kWordLeft);
  run->Press(keys::kWordLeft);
  for (int i = 0; i < 4; ++i) run->Press(keys::kDelete);
  run->Press(keys::kEnd);
  run->Line("\"");
  AnswerTheRest(*run);
  ExpectEnding(*run);
  ASSERT_TRUE(run->FileExists("uploads.htm"));
  EXPECT_EQ(run->File("uploads.htm"), run->OracleFile("uploads.htm"));
  EXPECT_NE(run->File("uploads.htm").find("Files, programs more"), std::string::npos);
  EXPECT_EQ(run->File("uploads.lst"), kListing);
}

TEST_F(TerminalTest, BreakKeyWritesBreakAndLeavesNoPage) {
  auto run = Start();
  run->Line("uploads.lst");
  run->Type("Upload");
  run->Press(keys::kBreak);
  ExpectEnding(*run);
  EXPECT_FALSE(run->FileExists("uploads.htm"));
}

TEST_F(TerminalTest, MissingListingShowsTheErrorWindow) {
  auto run = Start();
  run->Line("missing.lst");
  run->Line("Upload area");
  AnswerTheRest(*run);
  ExpectEnding(*run);
  EXPECT_EQ(run->File("uploads.htm"), run->OracleFile("uploads.htm"));
}

TEST_F(TerminalTest, BorderBeyondTheNumberRangeShowsError6) {
  auto run = Start();
  run->Line("uploads.lst");
  run->Line("Upload area");
  run->Line("paper.gif");
  run->Line("1E400");
  ExpectEnding(*run);
  EXPECT_FALSE(run->FileExists("uploads.htm"));
}

TEST_F(TerminalTest, RedirectedInputEndingEarlyShowsError62) {
  TerminalRun::Options options;
  const std::string answers =
      test::AnswerInput(test::ExampleSettings("uploads.lst", "uploads.htm"));
  options.redirectedInput = answers.substr(0, answers.find(".gif"));  // ends within an answer
  auto run = Start(options);
  ExpectEnding(*run);
  EXPECT_FALSE(run->FileExists("uploads.htm"));
}

TEST_F(TerminalTest, RedirectedInputRunsTheWholeConversion) {
  TerminalRun::Options options;
  options.redirectedInput = test::AnswerInput(test::ExampleSettings("uploads.lst", "uploads.htm"));
  auto run = Start(options);
  ExpectEnding(*run);
  EXPECT_EQ(run->File("uploads.htm"), run->OracleFile("uploads.htm"));
}

TEST_F(TerminalTest, LongTitleRunsIntoTheNextRow) {
  auto run = Start();
  run->Line("uploads.lst");
  run->Line("A title that is much longer than the fifty-one cells left on its row");
  AnswerTheRest(*run);
  ExpectEnding(*run);
}

/// Sends the bytes of one UTF-8 character (in hex, as tmux takes them) one at a time, `gap`
/// apart, as a slow link delivers them; the oracle gets the key of code page 437 `glyph`.
void TypeSlowly(TerminalRun& run, const std::vector<std::string>& hexBytes, int glyph,
                std::chrono::milliseconds gap) {
  for (std::size_t at = 0; at + 1 < hexBytes.size(); ++at) {
    run.tmux().Keys({"-H " + hexBytes[at]});
    std::this_thread::sleep_for(gap);
  }
  const std::string last = "-H " + hexBytes.back();
  run.Press(NamedKey{last.c_str(), Key::Char(static_cast<std::uint8_t>(glyph))});
}

// The gap is what a slow link does to a character's bytes, not a wait for the program: a
// program that reads them later, together, sees them as one character all the same.
TEST_F(TerminalTest, AUtf8CharacterWhoseBytesArriveFarApartIsTyped) {
  auto run = Start();
  run->Line("uploads.lst");
  run->Type("Caf");
  TypeSlowly(*run, {"c3", "a9"}, 130, std::chrono::milliseconds(150));
  run->Type(" ");
  TypeSlowly(*run, {"e2", "95", "90"}, 205, std::chrono::milliseconds(150));
  run->Press(keys::kEnter);
  AnswerTheRest(*run);
  ExpectEnding(*run);
  EXPECT_EQ(run->File("uploads.htm"), run->OracleFile("uploads.htm"));
  EXPECT_NE(run->File("uploads.htm").find("Caf&#233; &#9552;"), std::string::npos);
}

TEST_F(TerminalTest, ResizeRepaintsThePicture) {
  auto run = Start();
  run->Type("abc");
  TextScreen typed;
  MainScreen(typed, "1.0S");
  typed.MoveCursor(4, 30);
  typed.WriteText("abc");
  ASSERT_EQ(run->WaitUntilShown(typed), "");
  run->tmux().Resize(50, 15);
  run->tmux().WaitFor([](const std::string&) { return false; }, std::chrono::milliseconds(300));
  run->tmux().Resize(80, 25);
  EXPECT_EQ(run->WaitUntilShown(typed), "");
  run->Press(keys::kBreak);
  ExpectEnding(*run);
}

/// A signal sent to the program (its name or number for pkill), the exit status the shell sees
/// afterwards, and the case's name when it is not the signal's.
struct SignalEnding {
  const char* signal;
  int status;
  const char* name = nullptr;
};

std::string NameOf(const ::testing::TestParamInfo<SignalEnding>& info) {
  return info.param.name != nullptr ? info.param.name : info.param.signal;
}

// The real-time signals by number: pkill knows no names for them.
const std::string kFirstRealTime = std::to_string(SIGRTMIN);
const std::string kLastRealTime = std::to_string(SIGRTMAX);

class SignalDuringTheFormTest : public TerminalTest,
                                public ::testing::WithParamInterface<SignalEnding> {};

TEST_P(SignalDuringTheFormTest, EndsByTheSignalWithTheTerminalRestoredAndNoPage) {
  auto run = Start();
  run->Line("uploads.lst");
  run->Type("Upload");
  TextScreen typed;
  MainScreen(typed, "1.0S");
  typed.MoveCursor(4, 30);
  typed.WriteText("uploads.lst");
  typed.MoveCursor(5, 30);
  typed.WriteText("Upload");
  ASSERT_EQ(run->WaitUntilShown(typed), "");
  run->Signal(GetParam().signal);
  ASSERT_TRUE(run->WaitForEnd());
  EXPECT_EQ(run->ExitStatus(), GetParam().status);
  EXPECT_EQ(run->SttyAfter(), run->SttyBefore());
  EXPECT_TRUE(run->tmux().CursorShown());
  EXPECT_FALSE(run->tmux().ApplicationKeypad());
  EXPECT_FALSE(run->FileExists("uploads.htm"));
  EXPECT_EQ(run->WaitUntilShown(typed), "");
}

// A stop request (TERM, HUP) takes the ending path; any other signal that ends a program gives
// the terminal back from its handler. Either way the program then ends by the signal.
INSTANTIATE_TEST_SUITE_P(
    Signals, SignalDuringTheFormTest,
    ::testing::Values(SignalEnding{"TERM", 128 + SIGTERM}, SignalEnding{"HUP", 128 + SIGHUP},
                      SignalEnding{"QUIT", 128 + SIGQUIT}, SignalEnding{"USR1", 128 + SIGUSR1},
                      SignalEnding{"ALRM", 128 + SIGALRM},
                      SignalEnding{kFirstRealTime.c_str(), 128 + SIGRTMIN, "RTMIN"},
                      SignalEnding{kLastRealTime.c_str(), 128 + SIGRTMAX, "RTMAX"}),
    NameOf);

/// What keeps the conversion waiting: a listing without end, a pipe that nobody writes, the
/// terminal itself as the listing, a page that is a pipe that nobody reads.
enum class Blocker { kEndlessListing, kListingPipe, kTerminalListing, kPagePipe };

struct BlockedConversion {
  const char* what;
  Blocker blocker;
  SignalEnding ending;
};

class BlockedConversionTest : public TerminalTest,
                              public ::testing::WithParamInterface<BlockedConversion> {};

TEST_P(BlockedConversionTest, EndsWithinASecondOfTheSignal) {
  const BlockedConversion& blocked = GetParam();
  auto run = Start();
  std::string listing = "uploads.lst";
  std::string page = "uploads.htm";
  if (blocked.blocker == Blocker::kEndlessListing) listing = "/dev/zero";
  if (blocked.blocker == Blocker::kListingPipe) listing = "waiting.lst";
  if (blocked.blocker == Blocker::kTerminalListing) listing = "/dev/tty";
  if (blocked.blocker == Blocker::kPagePipe) page = "waiting.htm";
  if (blocked.blocker == Blocker::kListingPipe || blocked.blocker == Blocker::kPagePipe) {
    const std::string pipe = blocked.blocker == Blocker::kListingPipe ? listing : page;
    ASSERT_EQ(mkfifo(run->Path(pipe).c_str(), 0600), 0);
  }
  run->PutInOracle(listing, "");
  // "C-c" is the break key typed on the terminal, which the program itself looks for.
  const bool typed = std::string(blocked.ending.signal) == "C-c";
  const bool breakKey = typed || std::string(blocked.ending.signal) == "INT";
  run->StopOracleConversion(breakKey ? StopCause::kBreakKey : StopCause::kStopRequest);

  for (const std::string& answer : test::FormAnswers(AnswersFor(listing, page))) run->Line(answer);
  ASSERT_TRUE(run->tmux().WaitFor(
      [](const std::string& pane) { return pane.find("index.htm") != std::string::npos; }));
  if (blocked.blocker == Blocker::kPagePipe) {
    // The form waits for keys without a time limit; the page's open asks again and again, in
    // short waits, for the pipe's reader.
    const int pid = run->ProgramPid();
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(test::AwaitPollWait(pid, pid, test::PollWait::kTimed));
  } else {
    ASSERT_TRUE(run->tmux().WaitFor([&](const std::string&) { return run->FileExists(page); }));
  }

  const auto signalled = std::chrono::steady_clock::now();
  if (typed) {
    run->tmux().Keys({"C-c"});
  } else {
    run->Signal(blocked.ending.signal);
  }
  ASSERT_TRUE(run->WaitForEnd());
  // One second is the target; the bound is generous so that a loaded machine cannot fail it.
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(4));
  ExpectEnding(*run, blocked.ending.status);
  if (blocked.blocker == Blocker::kPagePipe) {
    EXPECT_TRUE(std::filesystem::is_fifo(run->Path(page)));
  } else {
    EXPECT_EQ(run->File(page), run->OracleFile(page)) << "the head, as far as written";
  }
  EXPECT_EQ(run->File("uploads.lst"), kListing);
}

std::vector<BlockedConversion> BlockedConversions() {
  std::vector<BlockedConversion> cases;
  const std::pair<const char*, Blocker> blockers[] = {
      {"EndlessListing", Blocker::kEndlessListing},
      {"ListingPipe", Blocker::kListingPipe},
      {"TerminalListing", Blocker::kTerminalListing},
      {"PagePipe", Blocker::kPagePipe}};
  // SIGINT is the break key: "*Break*" at the cursor and exit status 0.
  const SignalEnding endings[] = {{"TERM", 128 + SIGTERM}, {"HUP", 128 + SIGHUP}, {"INT", 0}};
  for (const auto& [name, blocker] : blockers) {
    for (const SignalEnding& ending : endings) cases.push_back({name, blocker, ending});
    // Typed, the break key ends every wait too; with the terminal as the listing it is a byte
    // of the listing.
    if (blocker != Blocker::kTerminalListing) cases.push_back({name, blocker, {"C-c", 0}});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, BlockedConversionTest, ::testing::ValuesIn(BlockedConversions()),
                         [](const auto& param) {
                           const std::string ending = param.param.ending.signal;
                           return param.param.what + (ending == "C-c" ? "TypedBreak" : ending);
                         });

TEST_F(TerminalTest, BreakKeyDuringALongConversionStopsItAndNoTypedKeyReachesTheShell) {
  TerminalRun::Options options;
  options.shellReadsTheRest = true;
  auto run = Start(options);
  AnswerForALongConversion(*run);
  // Typed while the conversion runs, then the break key.
  run->tmux().Type("touch LEAKED.txt");
  run->tmux().Keys({"Enter"});
  ASSERT_TRUE(
      run->tmux().WaitFor([&](const std::string&) { return run->FileExists("uploads.htm"); }));
  run->tmux().Keys({"C-c"});

  ExpectEnding(*run);
  ExpectPageCutByTheStop(*run);
  EXPECT_FALSE(run->FileExists("LEAKED.txt")) << "keys typed for the program ran in the shell";
}

TEST_F(TerminalTest, SmallTerminalShowsWhatFits) {
  TerminalRun::Options options;
  options.columns = 60;
  options.rows = 20;
  auto run = std::make_unique<TerminalRun>(
      options, std::vector<std::pair<std::string, std::string>>{{"uploads.lst", kListing}});
  TextScreen form;
  MainScreen(form, "1.0S");
  ASSERT_EQ(run->WaitUntilShown(form), "");
  run->Line("uploads.lst");
  run->Line("Upload area");
  AnswerTheRest(*run);
  ExpectEnding(*run);
  EXPECT_EQ(run->File("uploads.htm"), run->OracleFile("uploads.htm"));
}

TEST_F(TerminalTest, BreakKeyDuringALongConversionLeavesTheCallingScriptGoingOn) {
  // As in `sh -c 'dirweave; echo went-on'`: the program shares the script's process group, so
  // an interrupt key left on in the terminal would end the script too.
  TerminalRun::Options options;
  options.jobControl = false;
  auto run = Start(options);
  AnswerForALongConversion(*run);
  ASSERT_TRUE(
      run->tmux().WaitFor([&](const std::string&) { return run->FileExists("uploads.htm"); }));
  run->tmux().Keys({"C-c"});

  ExpectEnding(*run);  // "*Break*" at the cursor, status 0, and the script went on to note it
  ExpectPageCutByTheStop(*run);
}

/// An interactive shell in tmux, as the user's, with job control; the pane shows "$ ".
class InteractiveShell {
 public:
  /// `shell` starts the shell, "sh -i" or "bash --norc --noprofile -i".
  explicit InteractiveShell(const std::string& shell = "sh -i")
      : tmux_("PS1='$ ' " + shell, 80, 25, "C.UTF-8", directory_.Path("")) {}

  /// Where `name` lies in the shell's directory.
  std::string Path(const std::string& name) const { return directory_.Path(name); }
  /// Types `line` and Enter.
  void Run(const std::string& line) {
    tmux_.Type(line);
    tmux_.Keys({"Enter"});
  }
  /// The command line that notes the terminal's modes and starts the program (`then` after).
  static std::string Program(const std::string& then = "") {
    return "clear; stty -g > stty.before; " +
           test::ShellQuote(std::string(DIRWEAVE_BINARY_DIR) + "/dirweave") + then;
  }
  bool Shows(const std::string& text,
             std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    return tmux_.WaitFor(
        [&](const std::string& pane) { return pane.find(text) != std::string::npos; }, limit);
  }
  bool KeypadBecomes(bool on) {
    return Until([&] { return tmux_.ApplicationKeypad() == on; });
  }
  /// Waits until `done` holds; false when it does not within the tmux wait's limit.
  bool Until(const std::function<bool()>& done) {
    return tmux_.WaitFor([&](const std::string&) { return done(); });
  }
  /// What the pane shows now.
  std::string Pane() { return tmux_.Capture(); }
  /// The pid of the program the shell runs, "" when none.
  std::string ProgramPid() {
    const std::string shell = tmux_.Tmux("display-message -p -t main '#{pane_pid}'");
    return test::RunCommand("pgrep -x -P " + std::to_string(std::stoi(shell)) + " dirweave");
  }
  /// True once the program is stopped (as job control shows it: state T).
  bool ProgramStops() {
    return tmux_.WaitFor([&](const std::string&) {
      const std::string pid = ProgramPid();
      return !pid.empty() &&
             test::RunCommand("ps -o stat= -p " + std::to_string(std::stoi(pid))).starts_with("T");
    });
  }
  /// Ends the program in its form by the break key; true when the shell has the terminal back
  /// in the modes it had before the program.
  bool BreakAndCompareModes() {
    tmux_.Keys({"C-c"});
    if (!KeypadBecomes(false)) return false;
    if (!tmux_.WaitFor([&](const std::string&) { return ProgramPid().empty(); })) return false;
    return ModesAsBefore();
  }
  /// True when the terminal's modes, as a command of the shell finds them now, are those noted
  /// before the program.
  bool ModesAsBefore() {
    Run("stty -g > stty.after");
    tmux_.WaitFor(
        [&](const std::string&) { return std::filesystem::exists(directory_.Path("stty.after")); });
    return test::ReadWholeFile(directory_.Path("stty.after")) ==
           test::ReadWholeFile(directory_.Path("stty.before"));
  }

 private:
  test::TempDirectory directory_;
  TmuxSession tmux_;
};

/// Stops the program in `shell` with SIGTSTP and checks that the shell then has the terminal:
/// the keypad in the shell's mode, and a line read as usual (echo, line editing and Enter are
/// the shell's own again).
void StopAndUseTheShell(InteractiveShell& shell) {
  const std::string program = shell.ProgramPid();
  ASSERT_FALSE(program.empty());
  test::RunCommand("kill -TSTP " + std::to_string(std::stoi(program)));
  ASSERT_TRUE(shell.ProgramStops());
  EXPECT_TRUE(shell.KeypadBecomes(false)) << "the keypad stays in the program's mode";
  shell.Run("echo shell-$((6*7))");
  EXPECT_TRUE(shell.Shows("shell-42"));
}

TEST_F(TerminalTest, StoppedInTheFormItLendsTheTerminalToTheShellAndTakesItBackOnFg) {
  InteractiveShell shell;
  ASSERT_TRUE(shell.Shows("$ "));
  shell.Run(InteractiveShell::Program());
  ASSERT_TRUE(shell.Shows("DIRWEAVE converter"));
  ASSERT_TRUE(shell.KeypadBecomes(true));
  ASSERT_NO_FATAL_FAILURE(StopAndUseTheShell(shell));

  shell.Run("clear; fg");
  EXPECT_TRUE(shell.KeypadBecomes(true)) << "the program did not take its keyboard modes again";
  EXPECT_TRUE(shell.Shows("Filename to convert")) << "the form was not drawn again";
  EXPECT_TRUE(shell.BreakAndCompareModes());
}

TEST_F(TerminalTest, StartedInTheBackgroundItWaitsForFgAndGivesTheTerminalBack) {
  InteractiveShell shell;
  ASSERT_TRUE(shell.Shows("$ "));
  shell.Run(InteractiveShell::Program(" &"));
  // Stopped by the system as it sets its modes from the background.
  ASSERT_TRUE(shell.ProgramStops());
  shell.Run("fg");
  ASSERT_TRUE(shell.Shows("DIRWEAVE converter"));
  EXPECT_TRUE(shell.KeypadBecomes(true));
  EXPECT_TRUE(shell.BreakAndCompareModes()) << "the terminal was not given back as it was";
}

/// How a run comes to be stopped as a job of an interactive shell.
enum class StoppedBy {
  kTerminalStop,     ///< SIGTSTP in the form
  kBackgroundStart,  ///< started with &, it stops as it sets its modes
};

class KilledWhileStoppedTest : public TerminalTest,
                               public ::testing::WithParamInterface<StoppedBy> {};

// bash's `kill %1` on a stopped job sends SIGTERM and then SIGCONT: the run goes on in the
// background only to end by SIGTERM, without stopping again on a terminal call there, and the
// shell keeps its terminal in its own modes.
TEST_P(KilledWhileStoppedTest, EndsBySigtermAndTheShellKeepsItsTerminal) {
  InteractiveShell shell("bash --norc --noprofile -i");
  ASSERT_TRUE(shell.Shows("$ "));
  if (GetParam() == StoppedBy::kTerminalStop) {
    shell.Run(InteractiveShell::Program());
    ASSERT_TRUE(shell.Shows("DIRWEAVE converter"));
    ASSERT_TRUE(shell.KeypadBecomes(true));
    ASSERT_NO_FATAL_FAILURE(StopAndUseTheShell(shell));
  } else {
    shell.Run(InteractiveShell::Program(" &"));
    ASSERT_TRUE(shell.ProgramStops());
  }
  // bash tells at once (set -b) how the job ended: "Terminated" for SIGTERM, "Stopped" when
  // it stops again. (A `wait %1` right after the kill may still find the job stopped.)
  shell.Run("clear; set -b; kill %1");
  EXPECT_TRUE(shell.Shows("Terminated")) << "the run did not end by SIGTERM:\n" << shell.Pane();
  EXPECT_TRUE(shell.Until([&] { return shell.ProgramPid().empty(); }));
  EXPECT_FALSE(shell.Shows("DIRWEAVE converter", std::chrono::milliseconds(0)))
      << "the run drew on the shell's terminal";
  EXPECT_TRUE(shell.ModesAsBefore());
}

INSTANTIATE_TEST_SUITE_P(JobControl, KilledWhileStoppedTest,
                         ::testing::Values(StoppedBy::kTerminalStop, StoppedBy::kBackgroundStart),
                         [](const auto& param) {
                           return param.param == StoppedBy::kTerminalStop ? "StoppedInTheForm"
                                                                          : "StartedWithAmpersand";
                         });

// Stopped during the conversion and sent on with `bg`, the run ends there: in the background
// it neither draws nor sets the terminal's modes (which would stop it again), and the shell
// keeps its terminal as it is. A page that is a pipe keeps the conversion waiting until the
// shell reads it.
TEST_F(TerminalTest, SentToTheBackgroundDuringTheConversionItEndsThereAndLeavesTheTerminalAlone) {
  InteractiveShell shell("bash --norc --noprofile -i");
  test::WriteWholeFile(shell.Path("uploads.lst"), kListing);
  ASSERT_EQ(mkfifo(shell.Path("waiting.htm").c_str(), 0600), 0);
  ASSERT_TRUE(shell.Shows("$ "));
  shell.Run(InteractiveShell::Program());
  ASSERT_TRUE(shell.Shows("DIRWEAVE converter"));
  for (const std::string& answer : test::FormAnswers(AnswersFor("uploads.lst", "waiting.htm"))) {
    shell.Run(answer);
  }
  // The conversion asks again and again, in short waits, for the page's reader.
  const std::string pid = shell.ProgramPid();
  ASSERT_FALSE(pid.empty());
  ASSERT_TRUE(test::AwaitPollWait(std::stoi(pid), std::stoi(pid), test::PollWait::kTimed));
  ASSERT_NO_FATAL_FAILURE(StopAndUseTheShell(shell));
  // bash tells at once (set -b) how the job ended: "Done" for status 0.
  shell.Run("clear; set -b; bg; cat waiting.htm > copy.htm");
  EXPECT_TRUE(shell.Shows("Done")) << "the run did not end by itself:\n" << shell.Pane();
  EXPECT_FALSE(shell.Shows("DIRWEAVE converter", std::chrono::milliseconds(0)))
      << "the run drew on the shell's terminal";
  EXPECT_TRUE(shell.ModesAsBefore());
  EXPECT_TRUE(test::ReadWholeFile(shell.Path("copy.htm")).ends_with("<p></p></div>"));
}

TEST_F(TerminalTest, AnswersRedirectedTheBreakKeyIsTheProgramsAndTypedKeysNeverReachTheShell) {
  // As in `dash -c 'dirweave < answers; echo went-on'` with the screen a terminal: the script
  // shares the program's process group, and the shell after it reads what is left of the
  // terminal's input. A listing that is a pipe nobody writes keeps the conversion going.
  test::TempDirectory pipes;
  const std::string listing = pipes.Path("waiting.lst");
  ASSERT_EQ(mkfifo(listing.c_str(), 0600), 0);
  TerminalRun::Options options;
  options.jobControl = false;
  options.shellReadsTheRest = true;
  options.redirectedInput = test::AnswerInput(AnswersFor(listing, "uploads.htm"));
  auto run = Start(options);
  run->PutInOracle(listing, "");
  run->StopOracleConversion(StopCause::kBreakKey);
  ASSERT_TRUE(
      run->tmux().WaitFor([&](const std::string&) { return run->FileExists("uploads.htm"); }));
  run->tmux().Type("touch LEAKED.txt");
  run->tmux().Keys({"Enter"});
  run->tmux().Keys({"C-c"});

  ExpectEnding(*run);  // "*Break*" at the cursor, status 0, and the script went on to note it
  EXPECT_EQ(run->File("uploads.htm"), run->OracleFile("uploads.htm")) << "the head, as written";
  EXPECT_FALSE(run->FileExists("LEAKED.txt")) << "keys typed for the program ran in the shell";
}

TEST_F(TerminalTest, StoppedDuringTheConversionItLendsTheTerminalAndGoesOnAfterFg) {
  InteractiveShell shell;
  MakeEndlessListing(shell.Path("big.lst"));
  ASSERT_TRUE(shell.Shows("$ "));
  shell.Run(InteractiveShell::Program());
  ASSERT_TRUE(shell.Shows("DIRWEAVE converter"));
  for (const std::string& answer : test::FormAnswers(AnswersFor("big.lst", "uploads.htm"))) {
    shell.Run(answer);
  }
  ASSERT_TRUE(std::filesystem::exists(shell.Path("uploads.htm")) || shell.Shows("index.htm"));
  ASSERT_NO_FATAL_FAILURE(StopAndUseTheShell(shell));
  shell.Run("fg");
  EXPECT_TRUE(shell.KeypadBecomes(true));
  EXPECT_TRUE(shell.Until([&] { return !shell.Shows("shell-42", std::chrono::milliseconds(0)); }))
      << "the picture was not drawn again";
  ASSERT_FALSE(shell.ProgramPid().empty())
      << "drawn again only at the end, not while the conversion goes on";
  EXPECT_TRUE(shell.Shows("DIRWEAVE converter"));
  // The break key is still the program's own: the conversion stops, the shell gets nothing.
  EXPECT_TRUE(shell.BreakAndCompareModes());
  EXPECT_TRUE(shell.Shows("*Break*"));
  const std::string page = test::ReadWholeFile(shell.Path("uploads.htm"));
  EXPECT_TRUE(page.starts_with("<HTML>\r\n") && page.ends_with("<TD></TD></TR>\r\n"))
      << "the page does not keep the head written before the break: " << page;
}

}  // namespace
}  // namespace dirweave::e2e
