// The page write by write: head, rows and continuation texts, foot, and the failures.
#include "convert/html_page_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "build_settings.h"
#include "convert/listing_reader.h"
#include "convert/testing/example_settings.h"
#include "convert/testing/memory_file_system.h"
#include "errors/run_error.h"
#include "errors/testing/error_of.h"
#include "testing/case_name.h"

namespace dirweave {
namespace {

using test::MemoryFileSystem;

constexpr char kPage[] = "upload.htm";
constexpr char kListing[] = "upload.lst";
constexpr char kDate[] = "7th of March 2024";

ConversionSettings ExampleSettings() { return test::ExampleSettings(kListing, kPage); }

CreditSettings ExampleCredits() {
  return CreditSettings{"tool.htm", "contact.htm", "Operator", "site.htm", "Our site"};
}

// The texts are literals, which outlive the records that view them.
ListingLine Entry(const char* name, const char* size, const char* date, const char* text) {
  return ListingLine{name, size, date, text, true};
}

ListingLine Continuation(const char* text) { return ListingLine{"", "", "", text, false}; }

/// The text of a listing line with its fields in their columns: the name field of twelve
/// bytes, the size of eight right-aligned, the date, then the description.
std::string LineText(const std::string& name, const std::string& size, const std::string& date,
                     const std::string& description) {
  return name + std::string(12 - name.size(), ' ') + " " + std::string(8 - size.size(), ' ') +
         size + "  " + date + " " + description;
}

/// The whole page, written in the order of a run through a page buffer of `capacity` bytes,
/// with the rows that `writeRows` writes.
std::string PageWith(const std::function<void(HtmlPageWriter&)>& writeRows,
                     const ConversionSettings& settings = ExampleSettings(),
                     std::size_t capacity = HtmlPageWriter::kPageBufferCapacity) {
  MemoryFileSystem files;
  HtmlPageWriter writer(files, capacity);
  writer.OpenPage(settings.outputFileName, settings.inputFileName);
  writer.WriteHead(settings);
  writer.WriteTableStart(settings, kDate);
  writeRows(writer);
  writer.WriteFoot(settings, ExampleCredits());
  writer.ClosePage();
  EXPECT_EQ(files.openFiles, 0);
  return files.files[settings.outputFileName];
}

/// The whole page for `lines`.
std::string PageFor(const std::vector<ListingLine>& lines,
                    const ConversionSettings& settings = ExampleSettings()) {
  return PageWith(
      [&](HtmlPageWriter& writer) {
        for (const ListingLine& line : lines) writer.WriteListingLine(line);
      },
      settings);
}

const std::string kHeadLines[] = {
    "<HTML>",
    "<HEAD>",
    "<TITLE>Upload area</TITLE>",
    "</HEAD>",
    "<BODY BACKGROUND=\"paper.gif\">",
    "<CENTER><TABLE BORDER=1>",
    "<CAPTION ALIGN=top><H2><B>Upload area<br><i><b><font SIZE=+1>(Last updated on the 7th of "
    "March 2024)</font></H2></B></I></CAPTION>",
    "<TR><TD ALIGN=MIDDLE><B><I> FILE NAME </TD><TD ALIGN=MIDDLE><B><I> SIZE </TD><TD "
    "ALIGN=MIDDLE><B><I> DATE </TD><TD ALIGN=MIDDLE><B><I> DESCRIPTION </TD></TR>",
    "<TR><TD ALIGN=LEFT VALIGN=TOP></TD><TD ALIGN=RIGHT VALIGN=TOP></TD><TD ALIGN=MIDDLE "
    "VALIGN=TOP></TD><TD></TD></TR>",
};

const std::string kFootOfLine10 =
    "</TABLE></CENTER><p><b><i>Go back to <a HREF=\"index.htm\">Main page</a></i></b>&nbsp;</p>"
    "<div align=center><p><hr width=\"100%\"><b><i><a HREF=\"tool.htm\">DIRWEAVE</a></i></b>"
    "<b><i>Version 1.0S <a HREF=\"contact.htm\">Operator<br></a>Visit out home pages at <a "
    "HREF=\"site.htm\">Our site";
const std::string kLine11 =
    "</a></i></b><hr width=\"100%\"></p></div><div align=center><p></p></div>";

std::string Head() {
  std::string head;
  for (const std::string& line : kHeadLines) head += line + "\r\n";
  return head;
}

/// The page with `rows` as the start of line 10.
std::string ExpectedPage(const std::string& rows) {
  return Head() + rows + kFootOfLine10 + "\r\n" + kLine11;
}

const char kRowStart[] = "<TR><TD ALIGN=LEFT VALIGN=TOP>";

TEST(HtmlPageWriter, WritesTheWorkedExampleByteForByte) {
  const std::string page =
      PageFor({Entry("archive.zip", "     512", "03-01-24", "First file of the area"),
               Continuation(" with a second line"),
               Entry("readme.txt", "     980", "02-15-24", "Read this first")});
  const std::string line10 =
      "<TR><TD ALIGN=LEFT VALIGN=TOP><a href=\"files/archive.zip\">archive.zip</TD><TD "
      "ALIGN=RIGHT VALIGN=TOP>     512</TD><TD ALIGN=MIDDLE VALIGN=TOP>03-01-24</TD><TD>First "
      "file of the area with a second line<TR><TD ALIGN=LEFT VALIGN=TOP><a "
      "href=\"files/readme.txt\">readme.txt</TD><TD ALIGN=RIGHT VALIGN=TOP>     980</TD><TD "
      "ALIGN=MIDDLE VALIGN=TOP>02-15-24</TD><TD>Read this first" +
      kFootOfLine10;
  std::vector<std::string> lines(std::begin(kHeadLines), std::end(kHeadLines));
  lines.push_back(line10);
  lines.push_back(kLine11);
  std::string expected;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    expected += lines[i];
    if (i + 1 < lines.size()) expected += "\r\n";
  }
  std::vector<std::size_t> lengths;
  for (const std::string& line : lines) lengths.push_back(line.size());
  EXPECT_EQ(lengths, (std::vector<std::size_t>{6, 6, 26, 7, 29, 24, 130, 157, 114, 651, 70}));
  EXPECT_EQ(page, expected);
}

struct PageCase {
  const char* what;
  std::vector<ListingLine> lines;
  std::string rows;  ///< what line 10 holds before the table end
};

class ListingLinesTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(ListingLinesTest, WritesRowsAndContinuationTexts) {
  EXPECT_EQ(PageFor(GetParam().lines), ExpectedPage(GetParam().rows)) << GetParam().what;
}

const std::string kArchiveRow =
    std::string(kRowStart) +
    "<a href=\"files/a.zip\">a.zip</TD><TD ALIGN=RIGHT VALIGN=TOP>       1</TD><TD "
    "ALIGN=MIDDLE VALIGN=TOP>01-01-24</TD><TD>one";

INSTANTIATE_TEST_SUITE_P(
    Listings, ListingLinesTest,
    ::testing::Values(
        PageCase{"an empty listing", {}, ""},
        PageCase{"a first line that is a continuation", {Continuation("lost text")}, "lost text"},
        PageCase{"two continuations in a row",
                 {Entry("a.zip", "       1", "01-01-24", "one"), Continuation(" two"),
                  Continuation(" three")},
                 kArchiveRow + " two three"},
        PageCase{"an empty continuation",
                 {Entry("a.zip", "       1", "01-01-24", "one"), Continuation("")},
                 kArchiveRow},
        PageCase{"an entry of a short line",
                 {Entry("x", "", "", "")},
                 std::string(kRowStart) +
                     "<a href=\"files/x\">x</TD><TD ALIGN=RIGHT VALIGN=TOP></TD><TD "
                     "ALIGN=MIDDLE VALIGN=TOP></TD><TD>"}),
    test::NamedBy([](const PageCase& c) { return c.what; }));

TEST(HtmlPageWriter, APlainLineGivesTheSameRowWhateverMayBeReadAfterIt) {
  // Plain entries and continuations with descriptions of every length around the moves of
  // whole words, once with bytes that may be read after each text and once without.
  std::vector<std::string> texts;
  std::string rows;
  for (std::size_t length = 0; length <= 80; ++length) {
    std::string description;
    for (std::size_t at = 0; at < length; ++at) description += static_cast<char>('a' + at % 26);
    texts.push_back(LineText("FILE.ZIP", "123", "01-01-24", description));
    texts.push_back(std::string(32, ' ') + description);
    rows += std::string(kRowStart) +
            "<a href=\"files/file.zip\">file.zip</TD><TD ALIGN=RIGHT VALIGN=TOP>     123</TD><TD "
            "ALIGN=MIDDLE VALIGN=TOP>01-01-24</TD><TD>" +
            description + description;
  }
  std::vector<SlackBuffer> followed(texts.size());  // each text with junk after it in its slack
  std::vector<ListingLine> bare(texts.size());
  std::vector<ListingLine> readable(texts.size());
  for (std::size_t index = 0; index < texts.size(); ++index) {
    const std::string& text = texts[index];
    const std::string withJunk = text + std::string(SlackText::kSlack, 'X');
    followed[index].Append(withJunk.data(), withJunk.size());
    ParseListingLine(SlackText(text), text.size(), bare[index]);
    ParseListingLine(followed[index].Text(0, text.size()), text.size(), readable[index]);
    ASSERT_EQ(readable[index].characters, LineCharacters::kPlain) << text;
  }
  EXPECT_EQ(PageFor(bare), ExpectedPage(rows));
  EXPECT_EQ(PageFor(readable), ExpectedPage(rows));
}

TEST(HtmlPageWriter, RowsThroughTheRowPassAreTheRowsOfTheLinesAlone) {
  // Lines of every length up to past the description column, entries and continuations,
  // plain and not, lying anywhere against the reader's blocks.
  std::string listing;
  std::vector<std::string> texts;
  for (std::size_t length = 0; length <= 90; ++length) {
    for (const char* start :
         {"FILE.ZIP      1234  01-01-24 ", "                                "}) {
      std::string text = std::string(start) + std::string(100, 'd');
      text.resize(length);
      if (length % 7 == 3) text += "&x";
      listing += text + "\r\n";
      texts.push_back(text);
    }
  }
  MemoryFileSystem listingFiles;
  listingFiles.files[kListing] = listing;
  ListingReader reader(listingFiles);
  const std::string throughRowPass = PageWith([&](HtmlPageWriter& writer) {
    reader.RowPass(kListing, texts.size(),
                   [&](const ListingLine& line) { writer.WriteListingLine(line); });
  });
  std::vector<ListingLine> alone;
  for (const std::string& text : texts) alone.push_back(ParseListingLine(text));
  EXPECT_EQ(throughRowPass, PageFor(alone));
}

TEST(HtmlPageWriter, EachRowFitsTheRoomItTakes) {
  // Through a buffer of one byte each row goes to a spill area of just the room it takes, where
  // the address checker of the sanitizer build stops at a byte written past it: a row whose
  // every field takes the longest form of its rule, such a continuation, and short plain lines,
  // whose empty description is moved in whole words with the slack after it.
  const std::string wide(100, '\xcd');  // "&#9552;" as listing text, "%E2%95%90" in a link
  ConversionSettings settings = ExampleSettings();
  settings.fileReference = "\xcd\xcd/";
  const std::string texts[] = {
      LineText(wide.substr(0, 12), wide.substr(0, 8), wide.substr(0, 8), wide),
      std::string(32, ' ') + wide, "", "A.ZIP"};
  for (const std::string& text : texts) {
    MemoryFileSystem listingFiles;
    listingFiles.files[kListing] = text + "\r\n";
    ListingReader reader(listingFiles);
    const auto row = [&](HtmlPageWriter& writer) {
      reader.RowPass(kListing, 1, [&](const ListingLine& line) { writer.WriteListingLine(line); });
    };
    EXPECT_EQ(PageWith(row, settings, 1), PageWith(row, settings)) << text;
  }
  std::string longestLink;
  for (int byte = 0; byte < 12; ++byte) longestLink += "%E2%95%90";
  EXPECT_NE(PageFor({ParseListingLine(texts[0])}).find("files/" + longestLink + "\">"),
            std::string::npos)
      << "the name does not take the longest form of a link";
}

TEST(HtmlPageWriter, EscapesTheListingTextInEveryField) {
  const std::string page =
      PageFor({Entry("a&b<c>.\"z\"", "<1&2>\"3\"", "\"d\"<&>", "x < y & \"z\" > w"),
               Continuation(" <&\">")});
  const std::string rows = std::string(kRowStart) +
                           "<a href=\"files/a&amp;b%3Cc%3E.%22z%22\">a&amp;b&lt;c&gt;.&quot;z&quot;"
                           "</TD><TD ALIGN=RIGHT VALIGN=TOP>&lt;1&amp;2&gt;&quot;3&quot;"
                           "</TD><TD ALIGN=MIDDLE VALIGN=TOP>&quot;d&quot;&lt;&amp;&gt;"
                           "</TD><TD>x &lt; y &amp; &quot;z&quot; &gt; w &lt;&amp;&quot;&gt;";
  EXPECT_EQ(page, ExpectedPage(rows));
}

TEST(HtmlPageWriter, WritesTheOperatorsAnswersUnescaped) {
  ConversionSettings settings = ExampleSettings();
  settings.pageTitle = "Tom & \"Jerry\" <b>";
  settings.backgroundPicture = "";
  settings.tableBorder = "<2&>";
  settings.fileReference = "get?f=\"&";
  settings.backName = "<Home & away>";
  settings.backReference = "a&b\"c";
  const std::string page = PageFor({Entry("a.zip", "", "", "")}, settings);
  EXPECT_NE(page.find("<TITLE>Tom & \"Jerry\" <b></TITLE>\r\n"), std::string::npos);
  EXPECT_NE(page.find("<BODY BACKGROUND=\"\">\r\n"), std::string::npos);
  EXPECT_NE(page.find("<CENTER><TABLE BORDER=<2&>>\r\n"), std::string::npos);
  EXPECT_NE(page.find("<H2><B>Tom & \"Jerry\" <b><br><i>"), std::string::npos);
  EXPECT_NE(page.find("<a href=\"get?f=\"&a.zip\">a.zip</TD>"), std::string::npos);
  EXPECT_NE(page.find("Go back to <a HREF=\"a&b\"c\"><Home & away></a>"), std::string::npos);
  EXPECT_EQ(page.find("&amp;"), std::string::npos);
}

TEST(HtmlPageWriter, WritesCharactersBeyondAsciiAsReferencesAndLinksPercentEncoded) {
  // Lines as the reader cuts them: code page 437, UTF-8, and UTF-8 whose name field ends
  // inside a character, so that the name alone is read as code page 437.
  const std::string cp437 =
      LineText("CAF\x82#1.ZIP", "12", "01-02-24", "\xc9\xcd\xbb L\x86ter \x10");
  const std::string utf8 =
      LineText("R\xc3\x89SUM\xc3\x89.TXT", "34", "02-03-24", "Caf\xc3\xa9 \xe2\x95\x90");
  std::string cut = LineText("ABCDEFGHIJK\xc3", "56", "03-04-24", "\xc3\xa9");
  cut[12] = '\xa9';  // the é goes on into the unused column 13
  const std::string page =
      PageFor({ParseListingLine(cp437), ParseListingLine(utf8), ParseListingLine(cut)});
  const std::string rows =
      std::string(kRowStart) + "<a href=\"files/caf%C3%A9%231.zip\">caf&#233;#1.zip" +
      "</TD><TD ALIGN=RIGHT VALIGN=TOP>      12</TD><TD ALIGN=MIDDLE VALIGN=TOP>01-02-24" +
      "</TD><TD>&#9556;&#9552;&#9559; L&#229;ter &#9658;" + kRowStart +
      "<a href=\"files/r%C3%89sum%C3%89.txt\">r&#201;sum&#201;.txt" +
      "</TD><TD ALIGN=RIGHT VALIGN=TOP>      34</TD><TD ALIGN=MIDDLE VALIGN=TOP>02-03-24" +
      "</TD><TD>Caf&#233; &#9552;" + kRowStart +
      "<a href=\"files/abcdefghijk%E2%94%9C\">abcdefghijk&#9500;" +
      "</TD><TD ALIGN=RIGHT VALIGN=TOP>      56</TD><TD ALIGN=MIDDLE VALIGN=TOP>03-04-24" +
      "</TD><TD>&#233;";
  EXPECT_EQ(page, ExpectedPage(rows));
  EXPECT_TRUE(std::all_of(page.begin(), page.end(),
                          [](char byte) { return static_cast<unsigned char>(byte) < 128; }));
}

TEST(HtmlPageWriter, WritesTheAnswersCharactersBeyondAsciiAsReferences) {
  ConversionSettings settings = ExampleSettings();
  settings.pageTitle = "Caf\x82 <i>\x10</i>";
  settings.backgroundPicture = "b\x82.gif";
  settings.tableBorder = "\xfd";
  settings.fileReference = "d\x82/";
  settings.backName = "\xae Home";
  settings.backReference = "\x84.htm";
  const std::string page = PageFor({Entry("a.zip", "", "", "")}, settings);
  EXPECT_NE(page.find("<TITLE>Caf&#233; <i>&#9658;</i></TITLE>\r\n"), std::string::npos);
  EXPECT_NE(page.find("<BODY BACKGROUND=\"b&#233;.gif\">\r\n"), std::string::npos);
  EXPECT_NE(page.find("<CENTER><TABLE BORDER=&#178;>\r\n"), std::string::npos);
  EXPECT_NE(page.find("<H2><B>Caf&#233; <i>&#9658;</i><br><i>"), std::string::npos);
  EXPECT_NE(page.find("<a href=\"d&#233;/a.zip\">a.zip</TD>"), std::string::npos);
  EXPECT_NE(page.find("Go back to <a HREF=\"&#228;.htm\">&#171; Home</a>"), std::string::npos);
}

TEST(HtmlPageWriter, TheBuiltInCreditsAreTheBuildSettings) {
  const CreditSettings credits = BuiltInCredits();
  EXPECT_EQ(credits.homePageAddress, build::kHomePageAddress);
  EXPECT_EQ(credits.contactAddress, build::kContactAddress);
  EXPECT_EQ(credits.contactName, build::kContactName);
  EXPECT_EQ(credits.siteAddress, build::kSiteAddress);
  EXPECT_EQ(credits.siteText, build::kSiteText);
}

TEST(HtmlPageWriter, NothingReachesTheFileBeforeClosePage) {
  MemoryFileSystem files;
  HtmlPageWriter writer(files);
  const ConversionSettings settings = ExampleSettings();
  writer.OpenPage(kPage, kListing);
  writer.WriteHead(settings);
  writer.WriteTableStart(settings, kDate);
  EXPECT_EQ(files.files[kPage], "");
  writer.ClosePage();
  EXPECT_EQ(files.files[kPage], Head());
  EXPECT_FALSE(writer.IsOpen());
  writer.ClosePage();  // nothing open: nothing happens
  EXPECT_EQ(files.openFiles, 0);
}

TEST(HtmlPageWriter, AFullDiskSurfacesWhenTheBufferIsWrittenOutAndTheFileIsClosed) {
  MemoryFileSystem files;
  files.roomOnDisk = 50;
  HtmlPageWriter writer(files);
  writer.OpenPage(kPage, kListing);
  writer.WriteHead(ExampleSettings());
  ASSERT_EQ(test::ErrorOf([&] { writer.ClosePage(); }), 61) << "the full disk was not reported";
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_EQ(files.openFiles, 0);
  EXPECT_EQ(files.files[kPage], Head().substr(0, 50));
}

TEST(HtmlPageWriter, RefusesToOpenTheListingItselfAndLeavesItIntact) {
  MemoryFileSystem files;
  files.files[kListing] = "A.ZIP\r\n";
  HtmlPageWriter writer(files);
  ASSERT_EQ(test::ErrorOf([&] { writer.OpenPage(kListing, kListing); }), 75)
      << "the listing was opened as the page";
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_EQ(files.files[kListing], "A.ZIP\r\n");
}

TEST(HtmlPageWriter, WritingWithoutAnOpenPageRaises52) {
  MemoryFileSystem files;
  HtmlPageWriter writer(files);
  try {
    writer.WriteListingLine(Continuation("text"));
    FAIL() << "wrote without a page";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), 52);
  }
}

TEST(HtmlPageWriter, WritesOutAPageLeftOpenWhenDestroyed) {
  MemoryFileSystem files;
  {
    HtmlPageWriter writer(files);
    writer.OpenPage(kPage, kListing);
    writer.WriteHead(ExampleSettings());
  }
  EXPECT_EQ(files.openFiles, 0);
  EXPECT_EQ(files.files[kPage], Head().substr(0, Head().find("<CENTER>")));
}

}  // namespace
}  // namespace dirweave
