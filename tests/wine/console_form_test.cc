// The Windows program's form in a console under wine, typed in tmux beside the POSIX program.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/testing/example_settings.h"
#include "screen/main_screen.h"
#include "screen/text_screen.h"
#include "testing/shell_command.h"
#include "tests/e2e/pane_cells.h"
#include "tests/e2e/terminal_run.h"
#include "tests/e2e/tmux_session.h"

namespace dirweave::e2e {
namespace {

constexpr char kListing[] =
    "ARCHIVE.ZIP       512  03-01-24 First file of the area & more\r\n"
    "                                 with a second line\r\n"
    "README.TXT        980  02-15-24 Read this \"first\" \x82\xcd\r\n";

/// wine's console knows Home and End only as ESC [ H and ESC [ F, which tmux sends for them
/// only to a terminal in application cursor mode: they are sent as bytes.
const NamedKey kHome{"-H 1b 5b 48", Key::Of(KeyKind::kHome)};
const NamedKey kEnd{"-H 1b 5b 46", Key::Of(KeyKind::kEnd)};
const NamedKey kWordRight{"C-Right", Key::Of(KeyKind::kWordRight)};
const NamedKey kDeleteToEnd{"C-End", Key::Of(KeyKind::kDeleteToEnd)};
const NamedKey kBackTab{"BTab", Key::Of(KeyKind::kRefused)};
const NamedKey kF12{"F12", Key::Of(KeyKind::kSilent)};
const NamedKey kCtrlA{"C-a", Key::Char(1)};

/// One step of typing: a text, or a key when `key` is set. A text beyond ASCII is sent in
/// UTF-8 and given to the oracle as the code page 437 bytes in `glyphs` (none for characters
/// that code page 437 lacks). Esc is not among the keys: wine's bridge from the terminal may
/// hold a lone ESC until the next byte comes and then read both as Alt with that key, so Esc
/// is typed with real key events in the wineconsole test.
struct Step {
  std::string text;
  const NamedKey* key = nullptr;
  std::optional<std::string> glyphs;
};

/// The whole form answered with the editing keys: each field is typed wrong first and put
/// right with the keys, so a key the console decodes wrongly changes the page or the screen.
std::vector<Step> FormWithEditingKeys();

Step T(const std::string& text) { return Step{text, nullptr, std::nullopt}; }
Step K(const NamedKey& key) { return Step{"", &key, std::nullopt}; }
Step Beyond(const std::string& utf8, const std::string& glyphs) {
  return Step{utf8, nullptr, glyphs};
}

std::vector<Step> FormWithEditingKeys() {
  using namespace keys;
  return {
      T("uploads.lxt"),
      K(kLeft),
      K(kLeft),
      K(kDelete),
      K(kInsert),
      T("s"),
      K(kEnd),
      K(kUp),
      K(kF1),
      K(kEnter),
      T("xUpload zone"),
      K(kWordLeft),
      K(kDeleteToEnd),
      Beyond("\xc3\xa1rea", "\xa0rea"),
      K(kHome),
      K(kDelete),
      K(kEnter),
      T("paper.jpg"),
      K(kBackspace),
      K(kBackspace),
      K(kBackspace),
      T("gif"),
      K(kTab),
      K(kF12),
      K(kEnter),
      T("12"),
      K(kBackspace),
      K(kBackspace),
      T("1"),
      K(kEnter),
      T("uploads"),
      K(kHome),
      K(kWordRight),
      T(".htm"),
      K(kBackTab),
      K(kEnter),
      T("files/"),
      K(kRight),
      K(kBackspace),
      K(kEnter),
      T("Main page"),
      K(kCtrlA),
      Beyond("\xe2\x82\xac", ""),
      K(kEnter),
      T("index.htm"),
      K(kEnter),
  };
}

void Apply(TerminalRun& run, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (step.key != nullptr) {
      run.Press(*step.key);
    } else if (step.glyphs) {
      run.Type(step.text, *step.glyphs);
    } else {
      run.Type(step.text);
    }
  }
}

/// The cells in which two captured panes differ, as readable lines (empty when they agree),
/// by the rules of DifferencesFromModel: a blank shows only its background, and of a cell the
/// capture leaves out only its blank glyph is known.
std::string DifferencesBetween(const PaneCells& posix, const PaneCells& windows) {
  std::string differences;
  for (std::size_t row = 0; row < posix.size(); ++row) {
    for (std::size_t column = 0; column < posix[row].size(); ++column) {
      const PaneCell& a = posix[row][column];
      const PaneCell& b = windows[row][column];
      bool same = a.glyph == b.glyph;
      if (same && a.captured && b.captured) {
        same = a.background == b.background &&
               (a.glyph == " " || (a.foreground == b.foreground && a.blink == b.blink));
      }
      if (!same) {
        differences += "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) +
                       ": '" + a.glyph + "' " + std::to_string(a.foreground) + "/" +
                       std::to_string(a.background) + " against '" + b.glyph + "' " +
                       std::to_string(b.foreground) + "/" + std::to_string(b.background) + "\n";
      }
    }
  }
  return differences;
}

PaneCells CellsOf(TerminalRun& run) {
  return ParseCapture(run.tmux().Capture(), run.options().rows, run.options().columns);
}

class WineConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    if (!std::filesystem::exists(DIRWEAVE_WINDOWS_PROGRAM)) {
      GTEST_SKIP() << "the Windows program was not built (no MinGW-w64 or wine)";
    }
  }

  static TerminalRun::Options WineOptions() {
    TerminalRun::Options options;
    options.program = "env WINEPREFIX=" + test::ShellQuote(DIRWEAVE_WINE_PREFIX) +
                      " WINEDEBUG=-all wine " + test::ShellQuote(DIRWEAVE_WINDOWS_PROGRAM);
    return options;
  }

  /// Starts a run with the example listing and waits for the form.
  static std::unique_ptr<TerminalRun> Start(TerminalRun::Options options) {
    auto run = std::make_unique<TerminalRun>(
        options, std::vector<std::pair<std::string, std::string>>{{"uploads.lst", kListing}});
    // wine may take a while to start on a busy machine.
    run->tmux().WaitFor(
        [](const std::string& capture) {
          return capture.find("To contact author") != std::string::npos;
        },
        std::chrono::seconds(60));
    TextScreen form;
    MainScreen(form, "1.0S");
    EXPECT_EQ(run->WaitUntilShown(form), "") << "the first picture differs from the form";
    return run;
  }

  /// What every ending leaves: the final picture of the in-process run, the cursor shown
  /// where its model's cursor stands, the exit status 0, the terminal's modes as before.
  static void ExpectEnding(TerminalRun& run) {
    const TextScreen& final = run.OracleFinal();
    ASSERT_TRUE(run.WaitForEnd()) << "the program did not end";
    EXPECT_EQ(run.WaitUntilShown(final), "");
    EXPECT_EQ(run.ExitStatus(), 0);
    EXPECT_EQ(run.SttyAfter(), run.SttyBefore());
    EXPECT_TRUE(run.tmux().CursorShown());
    EXPECT_EQ(run.tmux().CursorRow(), final.CursorRow());
    EXPECT_EQ(run.tmux().CursorColumn(), std::min(final.CursorColumn(), 80));
  }

  static void AnswerTheRest(TerminalRun& run) {
    const std::vector<std::string> answers =
        test::FormAnswers(test::ExampleSettings("uploads.lst", "uploads.htm"));
    for (std::size_t at = 2; at < answers.size(); ++at) run.Line(answers[at]);
  }
};

TEST_F(WineConsoleTest, TheFormShowsTheCellsOfThePosixProgramsForm) {
  auto posix = Start({});
  auto windows = Start(WineOptions());
  EXPECT_EQ(DifferencesBetween(CellsOf(*posix), CellsOf(*windows)), "");
  posix->Press(keys::kBreak);
  windows->Press(keys::kBreak);
}

TEST_F(WineConsoleTest, TheFormTypedWithTheEditingKeysGivesThePosixProgramsPageAndScreen) {
  auto posix = Start({});
  auto windows = Start(WineOptions());
  Apply(*posix, FormWithEditingKeys());
  Apply(*windows, FormWithEditingKeys());
  ExpectEnding(*windows);
  ASSERT_TRUE(posix->WaitForEnd());
  EXPECT_EQ(DifferencesBetween(CellsOf(*posix), CellsOf(*windows)), "");
  ASSERT_TRUE(windows->FileExists("uploads.htm"));
  EXPECT_EQ(windows->File("uploads.htm"), posix->File("uploads.htm"));
  EXPECT_EQ(windows->File("uploads.htm"), windows->OracleFile("uploads.htm"));
  EXPECT_NE(windows->File("uploads.htm").find("Upload &#225;rea"), std::string::npos);
  EXPECT_NE(windows->File("uploads.htm").find("Main page&#9786;<"), std::string::npos);
}

TEST_F(WineConsoleTest, AMissingListingShowsTheErrorWindow) {
  auto run = Start(WineOptions());
  run->Line("missing.lst");
  run->Line("Upload area");
  AnswerTheRest(*run);
  ExpectEnding(*run);
  EXPECT_NE(run->OracleFinal().Cell(15, 1).glyph, 32) << "the oracle shows no error window";
}

TEST_F(WineConsoleTest, CtrlCInTheFormWritesBreakAndLeavesNoPage) {
  auto run = Start(WineOptions());
  run->Line("uploads.lst");
  run->Type("Upload");
  // wine's console takes Ctrl+C from the terminal as the interrupt signal, which overtakes the
  // keys still on their way: the break key comes once they are on the screen, as a person
  // presses it.
  ASSERT_TRUE(run->tmux().WaitFor(
      [](const std::string& capture) { return capture.find("Upload") != std::string::npos; }));
  run->Press(keys::kBreak);
  ExpectEnding(*run);
  EXPECT_FALSE(run->FileExists("uploads.htm"));
}

TEST_F(WineConsoleTest, CtrlCDuringALongConversionStopsItAndNoTypedKeyReachesTheShell) {
  TerminalRun::Options options = WineOptions();
  options.shellReadsTheRest = true;
  auto run = Start(options);
  MakeEndlessListing(run->Path("big.lst"));
  run->PutInOracle("big.lst", kListing);
  run->StopOracleConversion(StopCause::kBreakKey);
  run->Line("big.lst");
  run->Line("Upload area");
  AnswerTheRest(*run);
  ASSERT_TRUE(
      run->tmux().WaitFor([&](const std::string&) { return run->FileExists("uploads.htm"); }));
  run->tmux().Type("touch LEAKED.txt");
  run->tmux().Keys({"Enter"});
  run->tmux().Keys({"C-c"});
  ExpectEnding(*run);
  ExpectPageCutByTheStop(*run);
  EXPECT_FALSE(run->FileExists("LEAKED.txt")) << "keys typed for the program ran in the shell";
}

TEST_F(WineConsoleTest, ASmallWindowShowsWhatFits) {
  TerminalRun::Options options = WineOptions();
  options.columns = 60;
  options.rows = 20;
  auto run = Start(options);
  run->Line("uploads.lst");
  run->Line("Upload area");
  AnswerTheRest(*run);
  ASSERT_TRUE(run->WaitForEnd());
  EXPECT_EQ(run->WaitUntilShown(run->OracleFinal()), "");
  EXPECT_EQ(run->File("uploads.htm"), run->OracleFile("uploads.htm"));
}

}  // namespace
}  // namespace dirweave::e2e
