#include <gtest/gtest.h>

#include <string>

#include "screen/main_screen.h"
#include "screen/text_screen.h"
#include "testing/case_name.h"
#include "tests/e2e/terminal_run.h"
#include "tests/e2e/tmux_session.h"

namespace dirweave::e2e {
namespace {

// Name in columns 1-12, size in 14-21, date in 24-31, description from column 33.
constexpr char kListing[] =
    "ARCHIVE.ZIP       512  03-01-24 First file of the area & more\r\n"
    "                                 with a second line\r\n"
    "README.TXT        980  02-15-24 Read this \"first\"\r\n";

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
    }
    return run;
  }

  /// Waits for the end and checks what every ending leaves: the final picture of the in-process
  /// run, the cursor where its model's cursor stands, exit status 0, the terminal's input mode
  /// as it was before.
  void ExpectEnding(TerminalRun& run) {
    const TextScreen& final = run.OracleFinal();
    ASSERT_TRUE(run.WaitForEnd()) << "the program did not end";
    EXPECT_EQ(run.WaitUntilShown(final), "");
    EXPECT_EQ(run.ExitStatus(), 0);
    EXPECT_EQ(run.SttyAfter(), run.SttyBefore());
    if (run.options().rows >= 25 && run.options().columns >= 80) {
      EXPECT_EQ(run.tmux().CursorRow(), final.CursorRow());
      EXPECT_EQ(run.tmux().CursorColumn(), std::min(final.CursorColumn(), 80));
    }
  }

  void AnswerTheRest(TerminalRun& run) {
    run.Line("paper.gif");
    run.Line("2");
    run.Line("uploads.htm");
    run.Line("files/");
    run.Line("Main page");
    run.Line("index.htm");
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
  options.redirectedInput = "uploads.lst\r\nUpload area\r\npaper";
  auto run = Start(options);
  ExpectEnding(*run);
  EXPECT_FALSE(run->FileExists("uploads.htm"));
}

TEST_F(TerminalTest, RedirectedInputRunsTheWholeConversion) {
  TerminalRun::Options options;
  options.redirectedInput =
      "uploads.lst\r\nUpload area\r\npaper.gif\r\n1\r\nuploads.htm\r\nfiles/\r\nMain "
      "page\r\nindex.htm\r\n";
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

class StopSignalTest : public TerminalTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StopSignalTest, EndsWithTheTerminalRestoredAndNoPage) {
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
  run->Signal(GetParam());
  ASSERT_TRUE(run->WaitForEnd());
  EXPECT_EQ(run->ExitStatus(), 0);
  EXPECT_EQ(run->SttyAfter(), run->SttyBefore());
  EXPECT_FALSE(run->FileExists("uploads.htm"));
  EXPECT_EQ(run->WaitUntilShown(typed), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values("TERM", "HUP"),
                         test::NamedBy([](const char* signal) { return signal; }));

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

}  // namespace
}  // namespace dirweave::e2e
