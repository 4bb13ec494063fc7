// The real program in tmux under a UTF-8 locale: names and answers typed beyond ASCII reach
// the files of their UTF-8 names, and an answers file in UTF-8 gives what typing gives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace
}  // namespace dirweave::e2e
