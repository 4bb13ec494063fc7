// The endings of the Windows program in a console of its own, driven through the console API:
// the break key as a key and as the console's event, in the form and during the conversion,
// the console's modes given back, and the program alone in its console: at its start, when it
// waits for a key at its end, and only later, when it does not.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/own_window.h"
#include "testing/case_name.h"
#include "win/testing/console_run.h"
#include "win/testing/listing_pipe.h"

namespace dirweave::test {
namespace {

constexpr char kListing[] =
    "ARCHIVE.ZIP       512  03-01-24 First file of the area\r\n"
    "README.TXT        980  02-15-24 Read this first\r\n";

const ConsoleRun::Files kFiles{{"uploads.lst", kListing}};

/// The break key as a key record or as a control event of the console.
struct BreakCase {
  const char* name;
  const KeyStroke* key;  ///< nothing for an event
  DWORD event;
};

class ConsoleBreakTest : public ::testing::TestWithParam<BreakCase> {
 protected:
  /// Gives the break of the case: a key record, or an event, which the test sends only once
  /// the program has shown what was typed before, since an event does not wait behind keys.
  /// Under wine, whose consoles send Ctrl+C alone, a Ctrl+Break event skips the case.
  static void Break(ConsoleRun& run, const BreakCase& breakCase) {
    if (breakCase.key != nullptr) return run.Press(*breakCase.key);
    if (breakCase.event == CTRL_BREAK_EVENT && RunsUnderWine()) {
      GTEST_SKIP() << "wine's console sends no Ctrl+Break event; a real Windows does";
    }
    ASSERT_TRUE(run.console().SendControlEvent(breakCase.event));
    run.PressInExpectedOnly(Key::Of(KeyKind::kBreak));
  }
};

void PrintTo(const BreakCase& breakCase, std::ostream* out) { *out << breakCase.name; }

const BreakCase kFormBreaks[] = {
    {"CtrlCKey", &strokes::kCtrlC, 0},
    {"CtrlBreakKey", &strokes::kCtrlBreak, 0},
    {"CtrlCEvent", nullptr, CTRL_C_EVENT},
    {"CtrlBreakEvent", nullptr, CTRL_BREAK_EVENT},
};

TEST_P(ConsoleBreakTest, TheBreakKeyInTheFormWritesBreakAndEndsWithStatusZero) {
  ConsoleRun run(kFiles);
  run.Line("uploads.lst");
  run.Type("Upload");
  ASSERT_TRUE(run.console().WaitForText(5, u": Upload "));
  Break(run, GetParam());
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_EQ(run.console().WaitForExit(), 0UL);
  EXPECT_EQ(run.WaitUntilShown(run.ExpectedScreen()), "");
  EXPECT_NE(run.console().RowText(5).find(u": Upload*Break* "), std::u16string::npos);
  EXPECT_FALSE(run.FileExists("uploads.htm"));
  EXPECT_EQ(run.console().ChangedSinceStart(), "");
}

INSTANTIATE_TEST_SUITE_P(Breaks, ConsoleBreakTest, ::testing::ValuesIn(kFormBreaks),
                         NamedBy([](const BreakCase& c) { return c.name; }));

const BreakCase kConversionBreaks[] = {
    {"CtrlCEvent", nullptr, CTRL_C_EVENT},
    {"CtrlBreakEvent", nullptr, CTRL_BREAK_EVENT},
};

using ConsoleConversionBreakTest = ConsoleBreakTest;

TEST_P(ConsoleConversionBreakTest, TheBreakEventWhileTheListingIsReadKeepsWhatWasWritten) {
  ListingPipe listing(kListing);
  ConsoleRun run({});
  run.PutInExpected(listing.name(), kListing);
  run.StopExpectedConversion();
  run.Line(listing.name());
  run.Line("Upload area");
  run.AnswerTheRest();
  // The program waits in its first read of the listing, which the pipe holds back.
  ASSERT_TRUE(listing.WaitForReader());
  Break(run, GetParam());
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_EQ(run.console().WaitForExit(), 0UL);
  EXPECT_EQ(run.WaitUntilShown(run.ExpectedScreen()), "");
  ASSERT_TRUE(run.FileExists("uploads.htm"));
  EXPECT_EQ(run.File("uploads.htm"), run.ExpectedFile("uploads.htm"));
  EXPECT_EQ(run.console().ChangedSinceStart(), "");
}

INSTANTIATE_TEST_SUITE_P(Breaks, ConsoleConversionBreakTest, ::testing::ValuesIn(kConversionBreaks),
                         NamedBy([](const BreakCase& c) { return c.name; }));

/// The console's modes and cursor before the program starts; nothing keeps the console's own.
struct ModesCase {
  const char* name;
  std::optional<DWORD> input;
  std::optional<DWORD> output;
  std::optional<CONSOLE_CURSOR_INFO> cursor;
};

void PrintTo(const ModesCase& modes, std::ostream* out) { *out << modes.name; }

class ConsoleModesTest : public ::testing::TestWithParam<ModesCase> {};

constexpr DWORD kQuickEditAndInsert = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT |
                                      ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT | ENABLE_INSERT_MODE |
                                      ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS;

const ModesCase kModes[] = {
    {"AsTheConsoleHasThem", std::nullopt, std::nullopt, std::nullopt},
    {"QuickEditAndInsert", kQuickEditAndInsert, std::nullopt, std::nullopt},
    {"NoQuickEditNoInsert",
     ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_EXTENDED_FLAGS,
     std::nullopt, std::nullopt},
    {"OutputWithoutWrap", std::nullopt, DWORD{ENABLE_PROCESSED_OUTPUT}, std::nullopt},
    {"HiddenFullCursor", std::nullopt, std::nullopt, CONSOLE_CURSOR_INFO{100, FALSE}},
};

TEST_P(ConsoleModesTest, TheModesTheProgramFoundComeBackAtItsEnd) {
  ConsoleChild::Options modes;
  modes.inputMode = GetParam().input;
  modes.outputMode = GetParam().output;
  modes.cursor = GetParam().cursor;
  ConsoleRun run(kFiles, modes);
  if (GetParam().input) {
    EXPECT_EQ(run.console().ModesBefore().input, *GetParam().input);
  }
  if (GetParam().output) {
    EXPECT_EQ(run.console().ModesBefore().output, *GetParam().output);
  }
  if (GetParam().cursor) {
    EXPECT_EQ(run.console().CursorBefore().bVisible, GetParam().cursor->bVisible);
    EXPECT_EQ(run.console().CursorBefore().dwSize, GetParam().cursor->dwSize);
  }
  EXPECT_NE(run.console().ModesNow().input, run.console().ModesBefore().input)
      << "the form runs in the console's modes as it found them";
  run.Press(strokes::kCtrlC);
  ASSERT_EQ(run.console().WaitForExit(), 0UL);
  EXPECT_EQ(run.console().ChangedSinceStart(), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, ConsoleModesTest, ::testing::ValuesIn(kModes),
                         NamedBy([](const ModesCase& c) { return c.name; }));

// The program decides at its start whether it waits for a key at its end: one that shared its
// console then ends at once, even when it is left alone in the console before its end.
TEST(ConsoleAloneTest, WithCompanyAtItsStartTheProgramLeftAloneLaterEndsAtOnceWithTheWholePage) {
  ListingPipe listing(kListing);
  ConsoleRun run({});
  run.PutInExpected(listing.name(), kListing);
  run.Line(listing.name());
  run.Line("Upload area");
  run.AnswerTheRest();
  EXPECT_EQ(run.console().ProcessCount(), 2) << "this process and the program";
  // Held in its first read of the listing, the program is left alone in its console before it
  // can reach its end.
  ASSERT_TRUE(listing.WaitForReader());
  run.console().Detach();
  listing.Release();
  ASSERT_EQ(run.console().WaitForExit(), 0UL);
  EXPECT_FALSE(run.console().Attach()) << "the console outlived the program";
  ASSERT_TRUE(run.FileExists("uploads.htm"));
  EXPECT_EQ(run.File("uploads.htm"), run.ExpectedFile("uploads.htm"));
}

/// An ending of a program that started alone in its console, as from Explorer.
struct AloneEnding {
  const char* name;
  const char* listing;  ///< the listing answered; nothing for one served through a pipe
  bool breakWhileRead;  ///< Ctrl+C comes as the console's event while the pipe is read
};

void PrintTo(const AloneEnding& ending, std::ostream* out) { *out << ending.name; }

const AloneEnding kAloneEndings[] = {
    {"WholePage", "uploads.lst", false},
    {"MissingListing", "missing.lst", false},
    {"BreakWhileTheListingIsRead", nullptr, true},
};

class ConsoleOwnWindowTest : public ::testing::TestWithParam<AloneEnding> {
 protected:
  /// Starts the program alone with the form's answers typed ahead, and attaches once it has
  /// made the page, which it does only after its start.
  static void StartAloneAndAttach(ConsoleRun& run, const ListingPipe& listing) {
    const AloneEnding& ending = GetParam();
    if (ending.listing == nullptr) run.PutInExpected(listing.name(), kListing);
    if (ending.breakWhileRead) run.StopExpectedConversion();
    run.Line(ending.listing != nullptr ? ending.listing : listing.name());
    run.Line("Upload area");
    run.AnswerTheRest();
    run.console().StartAlone();
    ASSERT_TRUE(run.WaitForFile("uploads.htm"));
    ASSERT_TRUE(run.console().Attach()) << "the program ended without a key";
    if (!ending.breakWhileRead) return;
    ASSERT_TRUE(listing.WaitForReader());
    ASSERT_TRUE(run.console().SendControlEvent(CTRL_C_EVENT));
    run.PressInExpectedOnly(Key::Of(KeyKind::kBreak));
  }
};

TEST_P(ConsoleOwnWindowTest, AloneAtItsStartTheProgramShowsItsEndUntilAKeyIsPressed) {
  ListingPipe listing(kListing);
  ConsoleChild::Options alone;
  alone.alone = true;
  ConsoleRun run(kFiles, alone);
  StartAloneAndAttach(run, listing);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(run.console().WaitForText(kCloseWindowPromptRow, kCloseWindowPrompt));
  const std::vector<ConsoleCell> promptRow = run.console().Row(kCloseWindowPromptRow);
  for (std::size_t at = 0; at < kCloseWindowPrompt.size(); ++at) {
    EXPECT_EQ(promptRow[at], (ConsoleCell{kCloseWindowPrompt[at], 0x07})) << "column " << at + 1;
  }
  EXPECT_EQ(run.DifferencesFrom(run.ExpectedScreen(), kCloseWindowPromptRow - 1), "");
  ASSERT_TRUE(run.FileExists("uploads.htm"));
  EXPECT_EQ(run.File("uploads.htm"), run.ExpectedFile("uploads.htm"));
  EXPECT_TRUE(run.console().Running()) << "the program ended without a key";
  run.console().Type(u" ");
  ASSERT_EQ(run.console().WaitForExit(), 0UL);
  EXPECT_EQ(run.console().ChangedSinceStart(), "");
}

INSTANTIATE_TEST_SUITE_P(Endings, ConsoleOwnWindowTest, ::testing::ValuesIn(kAloneEndings),
                         NamedBy([](const AloneEnding& c) { return c.name; }));

}  // namespace
}  // namespace dirweave::test
