// Cutting a listing line into its columns, and telling what its bytes hold.
#include "convert/listing_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "testing/case_name.h"

namespace dirweave {
namespace {

// Cuts single lines and checks three kinds of result: the fields themselves, the class of the
// line's bytes, and the flags for fields that reach the page unchanged. The column cases lie
// around the borders where fields begin and end, such as lines of 12, 13, 23, 24, 32 and 33 bytes.
// Class and flags depend on each other, since a line counts as plain only if its name also fits a
// link unencoded, so some tests check both together. One test follows the slack of a text into its
// description.
struct ColumnCase {
  std::string text;
  std::string name;
  std::string size;
  std::string date;
  std::string description;
  bool isEntry;
};

class ParseListingLineTest : public ::testing::TestWithParam<ColumnCase> {};

// A line that ends inside a field gives the part it reaches: 15 bytes leave "SS" as the size. Only
// blanks are trimmed from the name, so a field holding a lone tab still makes an entry, and bytes
// from 128 on are never lowered.
TEST_P(ParseListingLineTest, CutsTheFixedColumns) {
  const ColumnCase& c = GetParam();
  // The record views `c.text`, which the parameter keeps alive for the whole test.
  const ListingLine line = ParseListingLine(c.text);
  EXPECT_EQ(line.name, c.name);
  EXPECT_EQ(line.size, c.size);
  EXPECT_EQ(line.date, c.date);
  EXPECT_EQ(line.description, c.description);
  EXPECT_EQ(line.isEntry, c.isEntry);
}

// Column ruler:         1234567890123456789012345678901234567890
INSTANTIATE_TEST_SUITE_P(
    Columns, ParseListingLineTest,
    ::testing::Values(
        ColumnCase{"ARCHIVE.ZIP       512  03-01-24 First file", "archive.zip", "     512",
                   "03-01-24", "First file", true},
        ColumnCase{"", "", "", "", "", false}, ColumnCase{"NAME.EXT", "name.ext", "", "", "", true},
        ColumnCase{"ABCDEFGH.IJK", "abcdefgh.ijk", "", "", "", true},   // 12 bytes
        ColumnCase{"ABCDEFGH.IJKx", "abcdefgh.ijk", "", "", "", true},  // 13 bytes
        ColumnCase{"ABCDEFGH.IJKxSSSSSSSSyy", "abcdefgh.ijk", "SSSSSSSS", "", "", true},    // 23
        ColumnCase{"ABCDEFGH.IJKxSSSSSSSSyyD", "abcdefgh.ijk", "SSSSSSSS", "D", "", true},  // 24
        ColumnCase{"ABCDEFGH.IJKxSSSSSSSSyyDDDDDDDDz", "abcdefgh.ijk", "SSSSSSSS", "DDDDDDDD", "",
                   true},  // 32 bytes
        ColumnCase{"ABCDEFGH.IJKxSSSSSSSSyyDDDDDDDDzE", "abcdefgh.ijk", "SSSSSSSS", "DDDDDDDD", "E",
                   true},  // 33 bytes
        ColumnCase{"ABCDEFGH.IJKxSS", "abcdefgh.ijk", "SS", "", "", true},
        ColumnCase{"            | 12345 |  01-01-24 | more text", "", " 12345 |", "01-01-24",
                   "| more text", false},  // blank name: continuation, 13-32 not used
        ColumnCase{"  README.TXT      980  02-15-24 Read me", "readme.txt", "     980", "02-15-24",
                   "Read me", true},
        ColumnCase{"    \t       ", "\t", "", "", "", true},
        ColumnCase{"A\tB.C               1  01-01-24     text", "a\tb.c", "       1", "01-01-24",
                   "    text", true},
        ColumnCase{"\x80\x9A\xC7Z.DAT", "\x80\x9A\xC7z.dat", "", "", "", true},
        ColumnCase{"[@Z]^_`{.AZ ", "[@z]^_`{.az", "", "", "", true},
        ColumnCase{"A.B                12  01-01-24 ", "a.b", "      12", "01-01-24", "", true},
        ColumnCase{"                                  indented", "", "        ", "        ",
                   "  indented", false}),
    test::NamedBy([](const ColumnCase& c) { return c.text; }));

TEST(ParseListingLine, SizeAndDateAreCutFromTheTextAsRead) {
  // Only the name is lowered; the other columns keep their case and their blanks.
  const ListingLine line = ParseListingLine("X.Y          ABC DEF xxABC DEF yMiXeD Case ");
  // The xx and the y fill columns 22-23 and 32, which belong to no field, so a cut that is off by
  // one towards them would pick one up.
  EXPECT_EQ(line.size, "ABC DEF ");
  EXPECT_EQ(line.date, "ABC DEF ");
  EXPECT_EQ(line.description, "MiXeD Case ");
}

TEST(ParseListingLine, RefillingARecordLeavesNothingOfTheLineBefore) {
  ListingLine line;
  ParseListingLine("LONGNAME.ZIP  1234567  01-02-24  a long first description", line);
  // An empty line reaches no column, yet each field is still assigned: the views become the empty
  // text at the line's end and the name gets size 0.
  ParseListingLine("", line);
  EXPECT_EQ(line.name, "");
  EXPECT_EQ(line.size, "");
  EXPECT_EQ(line.date, "");
  EXPECT_EQ(line.description, "");
  EXPECT_FALSE(line.isEntry);
}

TEST(CharactersOf, TellsPlainCodePage437AndUtf8LinesApart) {
  struct Case {
    std::string text;
    LineCharacters characters;
  };
  const Case cases[] = {
      {"", LineCharacters::kPlain},
      {"ARCHIVE.ZIP     512  03-01-24 First file of the area", LineCharacters::kPlain},
      {"R&D.ZIP", LineCharacters::kCp437},  // nothing beyond ASCII, but a byte to escape
      {"TAB\tINSIDE", LineCharacters::kCp437},
      {"\xc9\xcd\xcd\xbb box art", LineCharacters::kCp437},
      {"Caf\x82", LineCharacters::kCp437},
      {"Caf\xc3\xa9 & more", LineCharacters::kUtf8},
      {"Caf\xc3\xa9 \x82", LineCharacters::kCp437},  // one byte that is no UTF-8 spoils it
      {"cut \xe2\x95", LineCharacters::kCp437},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharactersOf(c.text), c.characters) << c.text;
    // The parser can differ from CharactersOf in one way, by turning a plain line into kCp437
    // because of its name. The plain cases here have no name with a link mark, so both must agree.
    EXPECT_EQ(ParseListingLine(c.text).characters, c.characters) << c.text;
  }
}

TEST(ParseListingLine, ANameWithMarksOfALinkIsNoPlainLine) {
  for (const char* text : {"MIDI#1.ZIP", "A B.ZIP", "50%.TXT", "WHAT?.ZIP", "X{1}.Z", "A\\B.ZIP"}) {
    // CharactersOf looks at the bytes without regard to columns, so a mark such as # leaves the
    // line plain. ParseListingLine knows that the mark lies in the name and takes the plain class
    // away.
    EXPECT_EQ(CharactersOf(text), LineCharacters::kPlain) << text;
    EXPECT_EQ(ParseListingLine(text).characters, LineCharacters::kCp437) << text;
  }
  // Blanks around the name are not part of it; marks past column 12 are not in it.
  EXPECT_EQ(ParseListingLine("  README.TXT     1  01-01-24 50% off #1?").characters,
            LineCharacters::kPlain);
}

TEST(ParseListingLine, EachMarkOfALinkAndNoNeighbourOfOneKeepsTheNameOutOfALink) {
  // The mark is the third of nine bytes, well inside the name, so that even the blank is not
  // trimmed away.
  for (const char mark : std::string_view(" #%?\\^`{|}")) {
    const std::string text = std::string("AB") + mark + "CD.ZIP    1234567  01-01-24 text";
    EXPECT_FALSE(ParseListingLine(text).plain.link) << text;
    // The mark bars the name from the link target only; as link text it can go out unchanged.
    EXPECT_TRUE(ParseListingLine(text).plain.name) << text;
    EXPECT_EQ(ParseListingLine(text).characters, LineCharacters::kCp437) << text;
  }
  // Many of these are direct ASCII neighbours of a mark, such as $ between # and %, or _ between ^
  // and the backquote. A range check that is off by one would catch one of them.
  for (const char neighbour : std::string_view("!$'()*+,-.[]_@~z")) {
    const std::string text = std::string("AB") + neighbour + "CD.ZIP    1234567  01-01-24 text";
    EXPECT_TRUE(ParseListingLine(text).plain.link) << text;
    EXPECT_EQ(ParseListingLine(text).characters, LineCharacters::kPlain) << text;
  }
}

TEST(CharactersOf, FindsTheFirstHighByteAfterThePlainStartWhereverItLies) {
  // Every place of a high byte after the first byte to escape, in lines of every length
  // around the sixteen-byte blocks the scan takes: a lone code page 437 byte, or a UTF-8
  // character, or none.
  for (std::size_t length = 2; length <= 70; ++length) {
    // The & ends the plain start, and the search for high bytes covers the rest from there. Rests
    // under eight bytes are searched byte by byte, longer ones by words, the last reaching back:
    // 20 bytes are read as 0-7, 8-15 and 12-19.
    for (std::size_t special = 0; special + 1 < length; ++special) {
      std::string plainOnly(length, 'a');
      plainOnly[special] = '&';
      EXPECT_EQ(CharactersOf(plainOnly), LineCharacters::kCp437) << length << " " << special;
      // Stops one byte short of the end because the UTF-8 character needs two bytes from `high`
      // on. Replacing two bytes by two keeps the length.
      for (std::size_t high = special + 1; high + 1 < length; ++high) {
        std::string cp437 = plainOnly;
        cp437[high] = '\x82';
        std::string utf8 = plainOnly;
        utf8.replace(high, 2, "\xc3\xa9");
        const std::string where =
            std::to_string(length) + " " + std::to_string(special) + " " + std::to_string(high);
        EXPECT_EQ(CharactersOf(cp437), LineCharacters::kCp437) << where;
        EXPECT_EQ(CharactersOf(utf8), LineCharacters::kUtf8) << where;
      }
    }
  }
}

TEST(ParseListingLine, TheDescriptionKeepsTheSlackOfItsText) {
  ListingLine line;
  const std::string text = "ARCHIVE.ZIP     12345  01-02-24 text";
  SlackBuffer held;
  held.Append(text.data(), text.size());
  // The count says that all bytes are plain, which the caller must know to be true; the parser
  // does not check it again.
  ParseListingLine(held.Text(), text.size(), line);
  EXPECT_TRUE(line.description.HasSlack());
  EXPECT_EQ(line.description, "text");
  ParseListingLine(text, line);  // a text of unknown surroundings
  EXPECT_FALSE(line.description.HasSlack());
  EXPECT_FALSE(ParseListingLine(text).description.HasSlack());
  // A line too short for a description: the empty text at its end, with its slack.
  ParseListingLine(held.Text(0, 20), 20, line);
  EXPECT_TRUE(line.description.empty());
  // The empty description points at the end of the 20 bytes rather than nowhere, so it still lies
  // in the buffer.
  EXPECT_EQ(line.description.data(), held.data() + 20);
  EXPECT_TRUE(line.description.HasSlack());
}

// The flags are given in the order name, link, size, date, description.
struct PlainFieldsCase {
  const char* text;
  PlainFields plain;
};

// The first special byte decides: fields ending before it are plain, and later ones are not,
// whatever they hold. With < at column 29 there are 28 plain bytes, so the name (to 12) and size
// (to 21) pass, while the date (to 31) and the description "text" do not. A line without a special
// byte has all fields plain, even those it does not reach, and only the link can fail.
TEST(ParseListingLine, TellsWhichFieldsGoToThePageAsTheyAre) {
  const PlainFieldsCase cases[] = {
      {"ARCHIVE.ZIP     12345  01-02-24 all plain", {true, true, true, true, true}},
      {"ARCHIVE.ZIP     12345  01-02-24 Tom & Jerry", {true, true, true, true, false}},
      {"ARCHIVE.ZIP     12345  01-02<24 text", {true, true, true, false, false}},
      {"ARCHIVE.ZIP \t   12345  01-02-24 text", {true, true, false, false, false}},
      {"ARC\xc3\xa9.ZIP   12345  01-02-24 text", {false, false, false, false, false}},
      {"A B.ZIP", {true, false, true, true, true}},
      {"                                \"quoted\"", {true, true, true, true, false}},
  };
  for (const PlainFieldsCase& c : cases) {
    const PlainFields plain = ParseListingLine(c.text).plain;
    EXPECT_EQ(plain.name, c.plain.name) << c.text;
    EXPECT_EQ(plain.link, c.plain.link) << c.text;
    EXPECT_EQ(plain.size, c.plain.size) << c.text;
    EXPECT_EQ(plain.date, c.plain.date) << c.text;
    EXPECT_EQ(plain.description, c.plain.description) << c.text;
  }
}

}  // namespace
}  // namespace dirweave
