// The listing's text lines by the line rules, counted and cut, and the failures.
#include "convert/listing_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "convert/testing/memory_file_system.h"
#include "errors/run_error.h"
#include "errors/testing/error_of.h"
#include "testing/case_name.h"

namespace dirweave {
namespace {

using test::MemoryFileSystem;
using Lines = std::vector<std::string>;

constexpr char kListing[] = "files.lst";

using test::ErrorOf;

/// Every text line of the listing, read the way the count pass reads it.
Lines ReadAll(ListingReader& reader) {
  Lines lines;
  reader.OpenListing(kListing);
  std::string line;
  while (!reader.AtEnd()) {
    reader.ReadTextLine(line);
    lines.push_back(line);
  }
  reader.CloseListing();
  return lines;
}

struct LineRuleCase {
  const char* what;
  std::string bytes;
  Lines lines;
};

const LineRuleCase kLineRules[] = {
    {"CR LF ends a line", "one\r\ntwo\r\n", {"one", "two"}},
    {"a lone CR ends a line", "one\rtwo\r", {"one", "two"}},
    {"two CRs give an empty line", "one\r\rtwo", {"one", "", "two"}},
    {"LF then CR stay inside a line", "one\n\rtwo\r\nthree", {"one\n\rtwo", "three"}},
    {"LF alone is text", "one\ntwo\nthree\n", {"one\ntwo\nthree\n"}},
    {"NUL is dropped", std::string("o\0ne\0\r\n\0", 8), {"one", ""}},
    {"NUL between LF and CR lets the CR end", std::string("one\n\0\rtwo", 9), {"one\n", "two"}},
    {"26 mid-line ends line and data", "one\r\ntw\x1ao\r\nthree", {"one", "tw"}},
    {"empty file", "", {}},
    {"first byte 26", "\x1a\r\none\r\n", {}},
    {"last line without line end", "one\r\ntwo", {"one", "two"}},
    {"26 right after a CR", "one\r\x1a\r\n", {"one"}},
    {"an LF after CR LF starts the next line", "one\r\n\ntwo\r", {"one", "\ntwo"}},
    {"a NUL between CR and LF leaves the LF to the next line",
     std::string("one\r\0\ntwo", 9),
     {"one", "\ntwo"}},
    {"CR LF then CR gives an empty line", "one\r\n\r", {"one", ""}},
    {"a NUL alone is an empty line", std::string("\0", 1), {""}},
    {"LF CR CR: the second CR ends", "\n\r\rtwo", {"\n\r", "two"}},
    {"TAB and high bytes are text", "\t\x80\xff\x1b\r\n", {"\t\x80\xff\x1b"}},
};

/// A line rule, read with reads of at most a given number of bytes (0: whole requests).
class LineRulesTest : public ::testing::TestWithParam<std::tuple<LineRuleCase, std::size_t>> {};

TEST_P(LineRulesTest, SplitsTheDataIntoTextLines) {
  const auto& [rule, largestRead] = GetParam();
  MemoryFileSystem files;
  if (largestRead != 0) files.largestRead = largestRead;
  files.files[kListing] = rule.bytes;
  ListingReader reader(files);
  EXPECT_EQ(ReadAll(reader), rule.lines) << rule.what;
  EXPECT_EQ(reader.CountPass(kListing), rule.lines.size()) << rule.what;
  EXPECT_EQ(files.readsAfterEnd, 0) << rule.what;
  EXPECT_EQ(files.openFiles, 0) << rule.what;
}

INSTANTIATE_TEST_SUITE_P(ShortReadsToo, LineRulesTest,
                         ::testing::Combine(::testing::ValuesIn(kLineRules),
                                            ::testing::Values(0, 1, 2, 3)),
                         test::NamedBy([](const auto& c) {
                           const auto& [rule, largestRead] = c;
                           return std::string(rule.what) +
                                  (largestRead == 0
                                       ? " in whole requests"
                                       : " in reads of at most " + std::to_string(largestRead));
                         }));

TEST(ListingReader, LineEndsAcrossTheEdgeOfA512ByteBlock) {
  // CR as byte 512 and its LF as byte 513; then an LF as byte 1024 and a CR as byte 1025.
  const std::string first(511, 'a');
  const std::string second(510, 'b');
  MemoryFileSystem files;
  files.files[kListing] = first + "\r\n" + second + "\n\r" + "c\r";
  ListingReader reader(files);
  EXPECT_EQ(ReadAll(reader), (Lines{first, second + "\n\rc"}));
}

TEST(ListingReader, AsksForEveryBlockIn512ByteRequestsAndEachByteOnce) {
  MemoryFileSystem files;
  std::string listing;
  for (int line = 0; line < 100; ++line) listing += "FILE.ZIP      1234  01-01-24  text\r\n";
  files.files[kListing] = listing;  // 3,600 bytes: seven whole blocks and a part
  ListingReader reader(files);
  EXPECT_EQ(reader.CountPass(kListing), 100u);
  // Eight requests deliver the data, one more finds the end; AtEnd asks for nothing again.
  EXPECT_EQ(files.readRequests, std::vector<std::size_t>(9, 512));

  files.readRequests.clear();
  files.largestRead = 100;  // the file delivers less than asked for
  EXPECT_EQ(reader.CountPass(kListing), 100u);
  EXPECT_EQ(files.readRequests, std::vector<std::size_t>(37, 512));
  EXPECT_EQ(files.readsAfterEnd, 0);
}

TEST(ListingReader, StopsAskingTheFileAtByte26) {
  MemoryFileSystem files;
  files.files[kListing] = "one\r\ntwo\x1a" + std::string(5000, 'x');
  ListingReader reader(files);
  EXPECT_EQ(reader.CountPass(kListing), 2u);
  EXPECT_EQ(files.readRequests, std::vector<std::size_t>(1, 512));
}

TEST(ListingReader, AtEndTakesNoByte) {
  MemoryFileSystem files;
  files.files[kListing] = "x\r";
  ListingReader reader(files);
  reader.OpenListing(kListing);
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_FALSE(reader.AtEnd());
  std::string line;
  reader.ReadTextLine(line);
  EXPECT_EQ(line, "x");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(ErrorOf([&] { reader.ReadTextLine(line); }), 62);
}

TEST(ListingReader, LineLengthLimitIs32767Bytes) {
  MemoryFileSystem files;
  ListingReader reader(files);
  const std::string longest(ListingReader::kLongestLine, 'x');
  // Dropped NUL bytes do not count towards the length.
  files.files[kListing] = longest + std::string(3, '\0') + "\r\nnext";
  EXPECT_EQ(ReadAll(reader), (Lines{longest, "next"}));
  files.files[kListing] = longest + "x\r\n";
  EXPECT_EQ(ErrorOf([&] { reader.CountPass(kListing); }), 5);
  files.files[kListing] = longest + "\n";  // an LF that is text counts
  EXPECT_EQ(ErrorOf([&] { reader.CountPass(kListing); }), 5);
}

/// `text` with `byte` put at each of the positions `at`.
std::string With(std::string text, std::initializer_list<std::pair<std::size_t, char>> bytes) {
  for (const auto& [at, byte] : bytes) text[at] = byte;
  return text;
}

TEST(ListingReader, CountPassCountsWholeBlocksAsTheLinesRead) {
  // Whole 512-byte blocks split by CRs alone are counted by their CRs; the bytes at the edges
  // of blocks and the other line bytes decide how a block is counted.
  const std::string text(2048, 'x');
  const std::vector<std::string> listings = {
      With(text, {{100, '\r'}, {700, '\r'}, {701, '\r'}, {1500, '\r'}}),
      With(text, {{511, '\r'}, {512, '\n'}, {513, '\r'}, {1023, '\r'}, {1024, 'y'}}),
      With(text, {{511, '\n'}, {512, '\r'}, {600, '\r'}}),
      With(text, {{0, '\r'}, {511, '\r'}, {512, '\r'}, {2047, '\r'}}),
      With(text, {{300, '\0'}, {511, '\r'}, {1100, '\r'}, {1535, '\n'}}),
      With(text, {{200, '\r'}, {1200, '\x1a'}, {1300, '\r'}}),
      With(text, {{1535, '\r'}}) + "tail",
      std::string(1024, '\r') + std::string(512, '\0'),
  };
  for (std::size_t index = 0; index < listings.size(); ++index) {
    MemoryFileSystem files;
    files.files[kListing] = listings[index];
    ListingReader reader(files);
    EXPECT_EQ(reader.CountPass(kListing), ReadAll(reader).size()) << "listing " << index;
  }
}

TEST(ListingReader, CountPassKeepsTheLengthLimitOverWholeBlocks) {
  MemoryFileSystem files;
  ListingReader reader(files);
  const std::string longest(ListingReader::kLongestLine, 'x');
  const std::string after(600, 'y');  // the CR that ends the long line starts a whole block
  files.files[kListing] = "ab\r" + longest + "\r" + after;
  EXPECT_EQ(reader.CountPass(kListing), 3u);
  files.files[kListing] = "ab\r" + longest + "x\r" + after;
  EXPECT_EQ(ErrorOf([&] { reader.CountPass(kListing); }), 5);
  files.files[kListing] = "\r" + longest + std::string(1000, 'x');
  EXPECT_EQ(ErrorOf([&] { reader.CountPass(kListing); }), 5);
}

TEST(ListingReader, RowPassHandsOnExactlyLineCountLinesCutIntoColumns) {
  MemoryFileSystem files;
  files.files[kListing] =
      "ARCHIVE.ZIP       512  03-01-24 First file\r\n"
      "                                and more\r\n"
      "README.TXT        980  02-15-24 Read this\r\n";
  ListingReader reader(files);
  // The texts of a record are valid during the call only: they are kept as copies.
  struct Row {
    std::string name, size, date, description;
    bool isEntry;
  };
  std::vector<Row> rows;
  reader.RowPass(kListing, 2, [&](const ListingLine& line) {
    rows.push_back({std::string(line.name.View()), std::string(line.size), std::string(line.date),
                    std::string(line.description), line.isEntry});
  });
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "archive.zip");
  EXPECT_EQ(rows[0].size, "     512");
  EXPECT_EQ(rows[0].date, "03-01-24");
  EXPECT_EQ(rows[0].description, "First file");
  EXPECT_TRUE(rows[0].isEntry);
  EXPECT_FALSE(rows[1].isEntry);
  EXPECT_EQ(rows[1].description, "and more");
  EXPECT_TRUE(reader.IsOpen());
  EXPECT_EQ(files.readRequests.size(), 1u);  // the third line was never needed
  reader.CloseListing();
  EXPECT_EQ(files.openFiles, 0);
}

TEST(ListingReader, ListingThatLostLinesBetweenThePassesRaises62) {
  MemoryFileSystem files;
  files.files[kListing] = "A.ZIP\r\nB.ZIP\r\nC.ZIP\r\n";
  ListingReader reader(files);
  const std::uint64_t lineCount = reader.CountPass(kListing);
  files.files[kListing] = "A.ZIP\r\nB.ZIP";
  std::vector<std::string> names;
  EXPECT_EQ(ErrorOf([&] {
              reader.RowPass(kListing, lineCount, [&](const ListingLine& line) {
                names.push_back(std::string(line.name.View()));
              });
            }),
            62);
  EXPECT_EQ(names, (std::vector<std::string>{"a.zip", "b.zip"}));
}

TEST(ListingReader, RowPassOfNoLinesReadsNothing) {
  MemoryFileSystem files;
  files.files[kListing] = "";
  ListingReader reader(files);
  int rows = 0;
  reader.RowPass(kListing, 0, [&](const ListingLine&) { ++rows; });
  EXPECT_EQ(rows, 0);
  EXPECT_TRUE(files.readRequests.empty());
}

TEST(ListingReader, CountsBeyond16777216LinesExactly) {
  MemoryFileSystem files;
  files.files[kListing] = std::string(16'777'217, '\r');
  ListingReader reader(files);
  EXPECT_EQ(reader.CountPass(kListing), 16'777'217u);
}

TEST(ListingReader, RefusalsOfTheFileSystemPassThrough) {
  MemoryFileSystem files;
  ListingReader reader(files);
  EXPECT_EQ(ErrorOf([&] { reader.CountPass("missing.lst"); }), 53);
  EXPECT_FALSE(reader.IsOpen());
}

TEST(ListingReader, ReadingWithoutAnOpenListingRaises52) {
  MemoryFileSystem files;
  ListingReader reader(files);
  std::string line;
  EXPECT_EQ(ErrorOf([&] { reader.AtEnd(); }), 52);
  EXPECT_EQ(ErrorOf([&] { reader.ReadTextLine(line); }), 52);
  EXPECT_EQ(ErrorOf([&] { reader.CloseListing(); }), 0);
}

TEST(ListingReader, ClosesAListingLeftOpenWhenDestroyed) {
  MemoryFileSystem files;
  files.files[kListing] = "A.ZIP\r\n";
  {
    ListingReader reader(files);
    reader.RowPass(kListing, 1, [](const ListingLine&) {});
    EXPECT_EQ(files.openFiles, 1);
  }
  EXPECT_EQ(files.openFiles, 0);
}

TEST(ListingReader, TheRowPassTellsPlainLinesFromTheOthers) {
  MemoryFileSystem files;
  // Lines that lie in one block and lines that cross one, with and without bytes to change.
  std::string listing;
  std::vector<LineCharacters> expected;
  for (int line = 0; line < 40; ++line) {
    const bool plain = line % 3 != 0;
    listing += std::string(static_cast<std::size_t>(20 + line * 3), 'a') + (plain ? "" : "&") +
               (line % 5 == 0 ? "\xc3\xa9" : "") + "\r\n";
    expected.push_back(line % 5 == 0 ? LineCharacters::kUtf8
                       : plain       ? LineCharacters::kPlain
                                     : LineCharacters::kCp437);
  }
  files.files["l.lst"] = listing;
  ListingReader reader(files);
  std::vector<LineCharacters> found;
  reader.RowPass("l.lst", expected.size(),
                 [&](const ListingLine& line) { found.push_back(line.characters); });
  EXPECT_EQ(found, expected);
}

bool SamePlainFields(const PlainFields& a, const PlainFields& b) {
  return a.name == b.name && a.link == b.link && a.size == b.size && a.date == b.date &&
         a.description == b.description;
}

TEST(ListingReader, TheRowPassTellsThePlainFieldsAsTheLineAloneDoes) {
  // Each line as the row pass cuts it, wherever it lies against the 512-byte blocks, tells
  // what it holds as the text cut on its own does: NUL dropped from a plain start, marks
  // past the name, a TAB, UTF-8, a high byte in the name and a link mark in it.
  const std::vector<std::string> kinds = {
      "ARCHIVE.ZIP     12345  01-02-24 plain text to the end",
      std::string("ARCH\0IVE.ZIP     12345  01-02-24 a NUL dropped from the start", 61),
      "ARCHIVE.ZIP     12345  01-02-24 Tom & Jerry <b>",
      "ARCHIVE.ZIP     1&345  01-02-24 a mark in the size",
      "ARCHIVE.ZIP     12345  01\t02-24 a TAB in the date",
      "ARCHIVE.ZIP     12345  01-02-24 caf\xc3\xa9 in UTF-8",
      "\x80RCHIVE.ZIP     12345  01-02-24 a high byte in the name",
      "50%.ZIP         12345  01-02-24 a link mark in the name",
      "                                a continuation with \"quotes\"",
  };
  std::string listing;
  std::vector<std::string> texts;
  for (std::size_t line = 0; line < 60; ++line) {
    std::string text = kinds[line % kinds.size()] + std::string(line * 7 % 50, 'x');
    listing += text + "\r\n";
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    texts.push_back(text);
  }
  MemoryFileSystem files;
  files.files[kListing] = listing;
  ListingReader reader(files);
  std::size_t index = 0;
  reader.RowPass(kListing, texts.size(), [&](const ListingLine& line) {
    const ListingLine alone = ParseListingLine(texts[index]);
    EXPECT_EQ(line.characters, alone.characters) << texts[index];
    EXPECT_TRUE(SamePlainFields(line.plain, alone.plain)) << texts[index];
    EXPECT_EQ(line.name, alone.name) << texts[index];
    EXPECT_EQ(line.size, alone.size) << texts[index];
    EXPECT_EQ(line.date, alone.date) << texts[index];
    EXPECT_EQ(line.description, alone.description) << texts[index];
    EXPECT_EQ(line.isEntry, alone.isEntry) << texts[index];
    // The bytes it says may be read after the text can be read (an address checker in the
    // sanitizer build stops at any that cannot).
    EXPECT_TRUE(line.description.HasSlack());
    char after[SlackText::kSlack];
    std::memcpy(after, line.description.data() + line.description.size(), sizeof after);
    ++index;
  });
  EXPECT_EQ(index, texts.size());
}

TEST(ListingReader, NextLineTellsHowMuchOfTheLineStartIsPlain) {
  // In the buffer, across the edge of a block, and with a NUL dropped from the plain start.
  const std::string crossing(600, 'y');
  MemoryFileSystem files;
  files.files[kListing] =
      "plain\r\nab&c\r\nx" + std::string(1, '\0') + "yz<\r\n" + crossing + "&\r\n";
  ListingReader reader(files);
  reader.OpenListing(kListing);
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"plain", 5}, {"ab&c", 2}, {"xyz<", 3}, {crossing + "&", 600}};
  for (const auto& [text, plainBytes] : expected) {
    EXPECT_EQ(reader.NextLine(), text);
    EXPECT_EQ(reader.PlainBytes(), plainBytes) << text.substr(0, 10);
  }
}

}  // namespace
}  // namespace dirweave
