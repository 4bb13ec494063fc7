// The real program in tmux under a UTF-8 locale: names and answers typed beyond ASCII reach
// the files of their UTF-8 names, and an answers file in UTF-8 gives what typing gives.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "posix/testing/temp_directory.h"
#include "testing/child_process.h"
#include "tests/e2e/answers_file_launch.h"
#include "tests/e2e/terminal_run.h"
#include "tests/e2e/tmux_session.h"

namespace dirweave::e2e {
namespace {

constexpr char kListing[] =
    "MENU.TXT          512  03-01-24 Menu of the caf\xc3\xa9\r\n"
    "BOX.ZIP           980  02-15-24 \xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\r\n";

/// The answers after the listing's name, the page's name as the fifth.
std::vector<std::string> Answers(const std::string& listing, const std::string& page) {
  return {listing,
          "Caf\xc3\xa9 \xe2\x88\x9a",
          "paper.gif",
          "1",
          page,
          "files/",
          "Zur\xc3\xbc"
          "ck",
          "index.htm"};
}

class Utf8NamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }

  /// Runs the program under C.UTF-8 with the files, types `answers` (or redirects them when
  /// `redirected`) and waits for the end.
  std::unique_ptr<TerminalRun> Run(const std::vector<std::pair<std::string, std::string>>& files,
                                   const std::vector<std::string>& answers, bool redirected) {
    TerminalRun::Options options;
    options.locale = "C.UTF-8";
    if (redirected) {
      for (const std::string& answer : answers) options.redirectedInput += answer + "\r\n";
    }
    auto run = std::make_unique<TerminalRun>(options, files);
    if (!redirected) {
      EXPECT_TRUE(run->tmux().WaitFor([](const std::string& capture) {
        return capture.find("Back to reference") != std::string::npos;
      })) << "the form did not appear";
      for (const std::string& answer : answers) {
        run->tmux().Type(answer);
        run->tmux().Keys({"Enter"});
      }
    }
    EXPECT_TRUE(run->WaitForEnd()) << "the program did not end";
    EXPECT_EQ(run->ExitStatus(), 0);
    return run;
  }
};

TEST_F(Utf8NamesTest, TypedNamesBeyondAsciiAreTheirUtf8FileNames) {
  const auto run = Run({{"Caf\xc3\xa9.lst", kListing}},
                       Answers("Caf\xc3\xa9.lst", "R\xc3\xa9sum\xc3\xa9.htm"), false);
  ASSERT_TRUE(run->FileExists("R\xc3\xa9sum\xc3\xa9.htm")) << run->tmux().Capture();
  const std::string page = run->File("R\xc3\xa9sum\xc3\xa9.htm");
  EXPECT_NE(page.find("<TITLE>Caf&#233; &#8730;</TITLE>"), std::string::npos) << page;
  EXPECT_NE(page.find("Menu of the caf&#233;"), std::string::npos) << page;
  EXPECT_NE(page.find("&#9556;&#9552;&#9559;"), std::string::npos) << page;
  EXPECT_NE(page.find(">Zur&#252;ck</a>"), std::string::npos) << page;
}

TEST_F(Utf8NamesTest, AListingFromADosDiskIsReadByItsTypedBytes) {
  // The listing's name holds the code page 437 byte of é, as copied from a DOS disk.
  const auto run = Run({{"Caf\x82.lst", kListing}}, Answers("Caf\xc3\xa9.lst", "page.htm"), false);
  ASSERT_TRUE(run->FileExists("page.htm")) << run->tmux().Capture();
  EXPECT_NE(run->File("page.htm").find("Menu of the caf&#233;"), std::string::npos);
}

TEST_F(Utf8NamesTest, AnAnswersFileInUtf8GivesThePageThatTypingGives) {
  const std::vector<std::pair<std::string, std::string>> files = {{"Caf\xc3\xa9.lst", kListing}};
  const auto typed = Run(files, Answers("Caf\xc3\xa9.lst", "R\xc3\xa9sum\xc3\xa9.htm"), false);
  const auto redirected = Run(files, Answers("Caf\xc3\xa9.lst", "R\xc3\xa9sum\xc3\xa9.htm"), true);
  ASSERT_TRUE(typed->FileExists("R\xc3\xa9sum\xc3\xa9.htm"));
  ASSERT_TRUE(redirected->FileExists("R\xc3\xa9sum\xc3\xa9.htm")) << redirected->tmux().Capture();
  EXPECT_EQ(redirected->File("R\xc3\xa9sum\xc3\xa9.htm"), typed->File("R\xc3\xa9sum\xc3\xa9.htm"));
}

/// Characters that code page 437 lacks: the euro sign, an en dash, curly quotes, an emoji and a
/// CJK ideograph.
constexpr char kEuro[] = "\xe2\x82\xac";
constexpr char kTitleBeyond437[] =
    "Price \xe2\x80\x93 \xe2\x80\x9clist\xe2\x80\x9d \xf0\x9f\x98\x80\xe4\xb8\xad";

/// The answers with the page named Euro plus the euro sign, and the title above.
std::vector<std::string> AnswersBeyond437() {
  std::vector<std::string> answers =
      Answers("Caf\xc3\xa9.lst", std::string("Euro") + kEuro + ".htm");
  answers[1] = kTitleBeyond437;
  return answers;
}

/// The names of the files in `directory` that begin with `prefix`.
std::set<std::string> FilesIn(const std::string& directory, const std::string& prefix) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.insert(name);
  }
  return names;
}

/// A row of the form's frame in plain text: `text` from column 2 to 79 between the two sides.
std::string FrameRow(const std::string& text) {
  const std::string side = "\xe2\x94\x82";
  return side + text + std::string(78 - text.size(), ' ') + side + "\n";
}

// Typed or read from an answers file, such a character is refused as a key without meaning
// is: it is left out of its answer, and no other characters come in its place.
TEST_F(Utf8NamesTest, ACharacterThatCodePage437LacksIsLeftOutOfItsAnswer) {
  for (const bool redirected : {false, true}) {
    const auto run = Run({{"Caf\xc3\xa9.lst", kListing}}, AnswersBeyond437(), redirected);
    EXPECT_EQ(FilesIn(run->Path(""), "Euro"), std::set<std::string>{"Euro.htm"})
        << (redirected ? "redirected" : "typed");
    ASSERT_TRUE(run->FileExists("Euro.htm")) << run->tmux().Capture();
    const std::string page = run->File("Euro.htm");
    EXPECT_NE(page.find("<TITLE>Price  list</TITLE>"), std::string::npos) << page;
  }
}

// With both standard streams files, the final screen shows the answers without the refused
// characters and nothing else for them, not even the bell.
TEST(Utf8AnswersFile, ThePlainTextScreenShowsNothingForARefusedCharacter) {
  test::TempDirectory directory;
  test::WriteWholeFile(directory.Path("Caf\xc3\xa9.lst"), kListing);
  std::string input;
  for (const std::string& answer : AnswersBeyond437()) input += answer + "\r\n";
  test::ChildLaunch launch = test::AnswersFileLaunch(directory, input);
  launch.environment = test::Utf8Locale();
  const test::ChildResult result = test::RunChild(launch);
  EXPECT_EQ(result.exitStatus, 0);
  const std::string& screen = result.output;
  EXPECT_NE(screen.find(FrameRow("Title of your page        : Price  list")), std::string::npos)
      << screen;
  EXPECT_NE(screen.find(FrameRow("Complete output file name : Euro.htm")), std::string::npos);
  EXPECT_EQ(screen.find('\a'), std::string::npos);
  EXPECT_EQ(FilesIn(directory.Path(""), "Euro"), std::set<std::string>{"Euro.htm"});
}

}  // namespace
}  // namespace dirweave::e2e
