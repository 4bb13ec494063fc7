// The real program writes a page from a listing; headless Chromium loads it and the test reads
// the DOM that the browser built from it.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "build_settings.h"
#include "chars/cp437.h"
#include "chars/utf8.h"
#include "convert/testing/example_settings.h"
#include "posix/testing/temp_directory.h"
#include "tests/browser/headless_chromium.h"
#include "tests/browser/page_facts.h"
#include "tests/browser/program_run.h"

namespace dirweave::browser {
namespace {

std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(DIRWEAVE_SOURCE_DIR) + "/tests/browser/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
    text.pop_back();
  }
  return text;
}

/// The code page 437 bytes of the UTF-8 text `text`, whose every character code page 437 has.
std::string Cp437Bytes(const std::string& text) {
  std::string bytes;
  Utf8Reader reader;
  for (const char byte : text) {
    if (reader.Feed(static_cast<std::uint8_t>(byte)) != Utf8Reader::Step::kComplete) continue;
    if (reader.character() < 0x80) {
      bytes += static_cast<char>(reader.character());
      continue;
    }
    const std::optional<std::uint8_t> glyph = Cp437FromUnicode(reader.character());
    EXPECT_TRUE(glyph.has_value()) << "no code page 437 form in " << text;
    bytes += static_cast<char>(glyph.value_or('?'));
  }
  return bytes;
}

/// The answers of the example run with another listing, title and page.
ConversionSettings AnswersFor(const std::string& listing, const std::string& title,
                              const std::string& output) {
  ConversionSettings answers = test::ExampleSettings(listing, output);
  answers.pageTitle = title;
  return answers;
}

/// One entry row as the page should show it.
struct ExpectedRow {
  std::string name;
  std::string size;
  std::string date;
  std::string description;
};

class PageInBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::optional<std::filesystem::path> chromium = FindChromium();
    if (!chromium) GTEST_SKIP() << "neither chromium nor chromium-browser is on PATH";
    browser_.emplace(*chromium, scratch_.Path(""));
  }

  /// Runs the program with `answers` on the listing `bytes` and returns the facts of the page's
  /// DOM; fails the test when the program or the browser did not do its part.
  PageFacts ConvertAndLoad(const ConversionSettings& answers, const std::string& bytes,
                           const std::vector<std::string>& environment = {}) {
    test::WriteWholeFile(scratch_.Path(answers.inputFileName), bytes);
    before_ = TodaysDateText();
    const ProgramRun run = RunProgram(scratch_, answers, environment);
    after_ = TodaysDateText();
    EXPECT_TRUE(run.endedWithZero) << run.screen;
    EXPECT_EQ(run.screen.find("Error code"), std::string::npos) << run.screen;
    EXPECT_FALSE(test::ReadWholeFile(scratch_.Path(answers.outputFileName)).empty())
        << "no page written\n"
        << run.screen;
    test::WriteWholeFile(scratch_.Path("page_facts.html"), SourceFile("page_facts.html"));
    const BrowserRun load =
        browser_->DumpDom(FileUrl(scratch_.Path("page_facts.html")) + "?" + answers.outputFileName);
    EXPECT_FALSE(load.result.timedOut) << "the browser did not finish within its time limit";
    const PageFacts facts = PageFacts::FromDom(load.output);
    EXPECT_TRUE(facts.Complete()) << "browser output:\n" << load.output << "\nlog:\n" << load.log;
    EXPECT_EQ(facts.Get("error").rfind("<no fact", 0), 0u) << facts.Get("error");
    return facts;
  }

  /// Checks the caption against the date of the run (either side of midnight).
  void ExpectCaption(const PageFacts& facts, const std::string& title) {
    const std::string caption = facts.Get("caption");
    const std::string prefix = title + "(Last updated on the ";
    EXPECT_TRUE(caption == prefix + before_ + ")" || caption == prefix + after_ + ")") << caption;
  }

  static void ExpectHeaderAndEmptyRow(const PageFacts& facts) {
    const char* headers[] = {" FILE NAME ", " SIZE ", " DATE ", " DESCRIPTION "};
    ASSERT_EQ(facts.Number("row.0.cells"), 4);
    ASSERT_EQ(facts.Number("row.1.cells"), 4);
    for (int j = 0; j < 4; ++j) {
      const std::string cell = "." + std::to_string(j);
      EXPECT_EQ(facts.Get("row.0.cell" + cell), headers[j]);
      EXPECT_EQ(facts.Get("row.1.cell" + cell), "");
      EXPECT_EQ(facts.Number("row.1.cell" + cell + ".elements"), 0);
    }
    EXPECT_EQ(facts.Number("row.1.links"), 0);
  }

  static void ExpectEntryRow(const PageFacts& facts, int index, const ExpectedRow& expected) {
    const std::string row = "row." + std::to_string(index) + ".";
    SCOPED_TRACE(row + " " + expected.name);
    ASSERT_EQ(facts.Number(row + "cells"), 4);
    EXPECT_EQ(facts.Number(row + "links"), 1);
    EXPECT_EQ(facts.Get(row + "link.target"), "files/" + expected.name);
    EXPECT_EQ(facts.Get(row + "link.text"), expected.name);
    EXPECT_EQ(facts.Get(row + "cell.0"), expected.name);
    EXPECT_EQ(facts.Number(row + "cell.0.elements"), 1);  // the link, holding only text
    EXPECT_EQ(facts.Get(row + "cell.1"), SizeField(expected.size));
    EXPECT_EQ(facts.Get(row + "cell.2"), expected.date);
    EXPECT_EQ(facts.Get(row + "cell.3"), expected.description);
    for (const char* cell : {"cell.1.elements", "cell.2.elements", "cell.3.elements"}) {
      EXPECT_EQ(facts.Number(row + cell), 0) << cell;
    }
  }

  static void ExpectRows(const PageFacts& facts, const std::vector<ExpectedRow>& rows) {
    const int count = static_cast<int>(rows.size()) + 2;
    EXPECT_EQ(facts.Number("tables"), 1);
    EXPECT_EQ(facts.Number("bodies"), 1);
    EXPECT_EQ(facts.Number("rows"), count);
    EXPECT_EQ(facts.Number("bodyRows"), count);
    ExpectHeaderAndEmptyRow(facts);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ExpectEntryRow(facts, static_cast<int>(i) + 2, rows[i]);
    }
  }

  static void ExpectLink(const PageFacts& facts, int index, const std::string& href,
                         const std::string& text, bool inCreditBlock) {
    const std::string link = "foot." + std::to_string(index) + ".";
    EXPECT_EQ(facts.Get(link + "href"), href) << link;
    EXPECT_EQ(WithoutTrailingBlanks(facts.Get(link + "text")), text) << link;
    EXPECT_EQ(facts.Get(link + "inDiv"), inCreditBlock ? "true" : "false") << link;
  }

  /// The back link, then the three credit links in the centred block at the end.
  static void ExpectFootLinks(const PageFacts& facts) {
    ASSERT_EQ(facts.Number("footLinks"), 4);
    ExpectLink(facts, 0, "index.htm", "Main page", false);
    ExpectLink(facts, 1, build::kHomePageAddress, "DIRWEAVE", true);
    ExpectLink(facts, 2, build::kContactAddress, build::kContactName, true);
    ExpectLink(facts, 3, build::kSiteAddress, build::kSiteText, true);
  }

  test::TempDirectory scratch_;
  std::optional<HeadlessChromium> browser_;
  std::string before_;
  std::string after_;
};

TEST_F(PageInBrowserTest, ListingBecomesOneRowPerEntryWithCaptionBackLinkAndCredits) {
  const std::string listing =
      EntryLine("ARCHIVE.ZIP", "51234", "03-01-24", "First file of the area: a sampler of") +
      ContinuationLine(" the board's favourite door games") +
      ContinuationLine(" and one more line") +
      EntryLine("  README.TXT", "980", "02-15-24", "Read this first") +
      EntryLine("MAZE_1.ZIP", "2394516", "02-01-95", "  Shareware maze game");
  const PageFacts facts =
      ConvertAndLoad(AnswersFor("plain.lst", "Upload area", "plain.htm"), listing);
  ASSERT_TRUE(facts.Complete());

  EXPECT_EQ(facts.Get("title"), "Upload area");
  EXPECT_EQ(facts.Get("background"), "paper.gif");
  EXPECT_EQ(facts.Get("border"), "1");
  ExpectCaption(facts, "Upload area");
  ExpectRows(facts,
             {{"archive.zip", "51234", "03-01-24",
               "First file of the area: a sampler of the board's favourite door games and one "
               "more line"},
              {"readme.txt", "980", "02-15-24", "Read this first"},
              {"maze_1.zip", "2394516", "02-01-95", "  Shareware maze game"}});
  ExpectFootLinks(facts);
}

TEST_F(PageInBrowserTest, MarkupInTheListingShowsAsTextAndMakesNoElements) {
  const std::string listing =
      EntryLine("<SCRIPT>A&\"", "1", "01-01-24", "<script>alert(1)</script>") +
      EntryLine("<IMG SRC=X>", "2", "01-02-24", "<img src=x onerror=alert(1)>") +
      ContinuationLine(" Tom & Jerry say \"hi\"") +
      EntryLine("NOTES.TXT", "3", "01-03-24", "&amp; stays as it was & \"quoted\" <b>bold</b>");
  const PageFacts facts =
      ConvertAndLoad(AnswersFor("markup.lst", "Markup in the listing", "markup.htm"), listing);
  ASSERT_TRUE(facts.Complete());

  EXPECT_EQ(facts.Number("scripts"), 0);
  EXPECT_EQ(facts.Number("images"), 0);
  EXPECT_EQ(facts.Number("handlers"), 0);
  ExpectCaption(facts, "Markup in the listing");
  ExpectRows(
      facts,
      {{"<script>a&\"", "1", "01-01-24", "<script>alert(1)</script>"},
       {"<img src=x>", "2", "01-02-24", "<img src=x onerror=alert(1)> Tom & Jerry say \"hi\""},
       {"notes.txt", "3", "01-03-24", "&amp; stays as it was & \"quoted\" <b>bold</b>"}});
  ExpectFootLinks(facts);
}

TEST_F(PageInBrowserTest, EmptyListingGivesOnlyTheHeaderAndTheEmptyFirstRow) {
  const PageFacts facts = ConvertAndLoad(AnswersFor("empty.lst", "Nothing yet", "empty.htm"), "");
  ASSERT_TRUE(facts.Complete());

  EXPECT_EQ(facts.Get("title"), "Nothing yet");
  ExpectCaption(facts, "Nothing yet");
  ExpectRows(facts, {});
  ExpectFootLinks(facts);
}

/// A listing of a board of the early 1990s, in UTF-8 text: a box-art banner as the first
/// entry, accented letters, the new-file mark and a control-byte glyph. Its names fit into the
/// twelve bytes of the name field in code page 437 and in UTF-8 alike.
const ExpectedRow kBoardListing[] = {
    {"╔══╗", "1", "01-01-93", "║ Välkommen ║ ■ │ ─"},
    {"SKÄRM.ZIP", "2048", "02-01-93", "Låter dig välja färg på skärm √"},
    {"CAFÉ.TXT", "512", "03-01-93", "► Menu of the café ▲ ß ½ ±"},
};
constexpr char kBoardContinuation[] = " ╚══╝";

/// The board listing with each text turned by `bytes` into the listing's character set.
std::string BoardListing(std::string (*bytes)(const std::string&)) {
  std::string listing;
  for (const ExpectedRow& row : kBoardListing) {
    listing += EntryLine(bytes(row.name), row.size, row.date, bytes(row.description));
    if (&row == &kBoardListing[0]) listing += ContinuationLine(bytes(kBoardContinuation));
  }
  return listing;
}

std::string AsUtf8(const std::string& text) { return text; }

std::vector<ExpectedRow> BoardListingRows() {
  return {{"╔══╗", "1", "01-01-93", "║ Välkommen ║ ■ │ ─ ╚══╝"},
          {"skÄrm.zip", "2048", "02-01-93", "Låter dig välja färg på skärm √"},
          {"cafÉ.txt", "512", "03-01-93", "► Menu of the café ▲ ß ½ ±"}};
}

TEST_F(PageInBrowserTest, CodePage437ListingShowsItsCharacters) {
  const PageFacts facts =
      ConvertAndLoad(AnswersFor("board.lst", "Board files", "board.htm"), BoardListing(Cp437Bytes));
  ASSERT_TRUE(facts.Complete());
  ExpectRows(facts, BoardListingRows());
}

TEST_F(PageInBrowserTest, Utf8ListingShowsItsCharacters) {
  const PageFacts facts =
      ConvertAndLoad(AnswersFor("board.lst", "Board files", "board.htm"), BoardListing(AsUtf8));
  ASSERT_TRUE(facts.Complete());
  ExpectRows(facts, BoardListingRows());
}

TEST_F(PageInBrowserTest, LinksReachNamesWithCharactersThatUrlsGiveAMeaningTo) {
  const std::string listing = EntryLine("A B#?%.ZIP", "1", "01-01-24", "hash, query, percent") +
                              EntryLine("50%OFF.TXT", "2", "01-02-24", "a percent sign") +
                              EntryLine("R&D{1}.ZIP", "3", "01-03-24", "braces");
  const PageFacts facts = ConvertAndLoad(AnswersFor("marks.lst", "Marks", "marks.htm"), listing);
  ASSERT_TRUE(facts.Complete());
  ExpectRows(facts, {{"a b#?%.zip", "1", "01-01-24", "hash, query, percent"},
                     {"50%off.txt", "2", "01-02-24", "a percent sign"},
                     {"r&d{1}.zip", "3", "01-03-24", "braces"}});
}

TEST_F(PageInBrowserTest, ATitleTypedInUtf8ShowsAsTyped) {
  ConversionSettings answers = AnswersFor("cafe.lst", "Café ═ √", "cafe.htm");
  answers.backName = "Zurück";
  const PageFacts facts =
      ConvertAndLoad(answers, EntryLine("MENU.TXT", "1", "01-01-24", "menu"), {"LC_ALL=C.UTF-8"});
  ASSERT_TRUE(facts.Complete());
  EXPECT_EQ(facts.Get("title"), "Café ═ √");
  ExpectCaption(facts, "Café ═ √");
  EXPECT_EQ(WithoutTrailingBlanks(facts.Get("foot.0.text")), "Zurück");
}

}  // namespace
}  // namespace dirweave::browser
