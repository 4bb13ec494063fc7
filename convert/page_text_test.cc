// The forms of texts on the page: references, entities and percent-encoded links.
#include "convert/page_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chars/cp437.h"

namespace dirweave {
namespace {

// One row of the rule table: `page` is the exact output expected for `text`, byte for byte. `what`
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct RuleCase {
  const char* what;
  PageTextRule rule;
  TextCharset charset;
  std::string text;
  std::string page;
};

constexpr PageTextRule kAnswer = PageTextRule::kAnswer;
constexpr PageTextRule kText = PageTextRule::kListingText;
constexpr PageTextRule kLink = PageTextRule::kLinkTarget;
constexpr TextCharset kCp437 = TextCharset::kCp437;
constexpr TextCharset kUtf8 = TextCharset::kUtf8;

class PageTextTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PageTextTest, WritesTheTextByItsRule) {
  const RuleCase& c = GetParam();
  EXPECT_EQ(PageText(c.text, c.rule, c.charset), c.page);
}

// Byte 0x82 shows how the rules differ: it is U+00E9, so an answer gets "&#233;" while a link gets
// its UTF-8 bytes, "%C3%A9". When adding rows, mind that a hex escape takes in every hex digit
// after it: "L\x86ter" works because t is not one, but a letter from a to f there would be
// swallowed.
INSTANTIATE_TEST_SUITE_P(
    Rules, PageTextTest,
    ::testing::Values(
        RuleCase{"AnswerKeepsMarkup", kAnswer, kCp437, "<b>Tom & \"Jerry\"</b>",
                 "<b>Tom & \"Jerry\"</b>"},
        RuleCase{"AnswerLetter", kAnswer, kCp437, "Caf\x82", "Caf&#233;"},
        RuleCase{"AnswerControlGlyphs", kAnswer, kCp437, "\x10\x7f\x01\t\r\n",
                 "&#9658;&#8962;&#9786;\t\r\n"},
        RuleCase{"TextBoxArt", kText, kCp437, "\xc9\xcd\xbb\xba\xc4",
                 "&#9556;&#9552;&#9559;&#9553;&#9472;"},
        RuleCase{"TextMarksAndMarkup", kText, kCp437, "\xfe\xb3\xfb <&>\"",
                 "&#9632;&#9474;&#8730; &lt;&amp;&gt;&quot;"},
        RuleCase{"TextSwedish", kText, kCp437, "L\x86ter dig v\x84lja",
                 "L&#229;ter dig v&#228;lja"},
        RuleCase{"TextLastGlyphs", kText, kCp437, "\xff\xe0", "&#160;&#945;"},
        RuleCase{"Utf8Letters", kText, kUtf8, "Caf\xc3\xa9 \xe2\x95\x90 \xf0\x9f\x98\x80",
                 "Caf&#233; &#9552; &#128512;"},
        RuleCase{"Utf8ControlIsCodePage437", kText, kUtf8, "\x10\xc3\xa9", "&#9658;&#233;"},
        RuleCase{"LinkHash", kLink, kCp437, "midibbs#.zip", "midibbs%23.zip"},
        RuleCase{"LinkQueryPercentBlank", kLink, kCp437, "a b?c%d", "a%20b%3Fc%25d"},
        RuleCase{"LinkAmpersand", kLink, kCp437, "a&b", "a&amp;b"},
        RuleCase{"LinkUnsafe", kLink, kCp437, "\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        RuleCase{"LinkSafeMarks", kLink, kCp437, "~!$'()*+,;=:@[]-._/", "~!$'()*+,;=:@[]-._/"},
        RuleCase{"LinkControls", kLink, kCp437, "\t\x7f\x01", "%09%7F%01"},
        RuleCase{"LinkCodePage437", kLink, kCp437, "caf\x82\xcd", "caf%C3%A9%E2%95%90"},
        RuleCase{"LinkUtf8", kLink, kUtf8, "caf\xc3\xa9", "caf%C3%A9"}),
    [](const ::testing::TestParamInfo<RuleCase>& testCase) {
      return std::string(testCase.param.what);
    });

TEST(PageText, EveryByteOfCodePage437ListingTextHasItsForm) {
  // Each byte alone, and all 256 in one text in a buffer of exactly the room the rule asks for.
  std::string all;
  // The forms are joined in the same order as the bytes: in code page 437 text no byte's form
  // depends on its neighbours, so the whole text must give exactly this.
  std::string allForms;
  // The counter is wider than a byte so that the loop can end; an unsigned char would wrap from
  // 255 to 0.
  for (std::size_t value = 0; value < 256; ++value) {
    const auto byte = static_cast<unsigned char>(value);
    std::string form;
    switch (byte) {
      case '&':
        form = "&amp;";
        break;
      case '<':
        form = "&lt;";
        break;
      case '>':
        form = "&gt;";
        break;
      case '"':
        form = "&quot;";
        break;
      default:
        // Byte 0 is copied although it is a control byte, because the rule covers only 1-31; 127
        // goes to the other branch and becomes "&#8962;".
        if ((byte >= 32 && byte < 127) || byte == 0 || byte == 9 || byte == 10 || byte == 13) {
          form = std::string(1, static_cast<char>(byte));
        } else {
          form = "&#" + std::to_string(static_cast<std::uint32_t>(Cp437ToUnicode(byte))) + ";";
        }
    }
    // Built by count, so that byte 0 gives a text of one byte; as a C string it would be empty.
    const std::string text(1, static_cast<char>(byte));
    EXPECT_EQ(PageText(text, kText, kCp437), form) << value;
    all += text;
    allForms += form;
  }
  // For 256 bytes the room is 7 * 256 + 16 = 1808.
  std::vector<char> room(PageTextRoom(all.size(), kText));
  const char* const end = PutPageText(room.data(), all, kText, kCp437);
  // The returned end bounds the output, since nothing promises a terminator and the text itself
  // holds a zero byte. The cast gives both pointers one type, as the range constructor needs.
  EXPECT_EQ(std::string(static_cast<const char*>(room.data()), end), allForms);
}

TEST(PageText, PlainAsciiHasNothingSpecial) {
  // Long enough for the wide scan and its tail.
  const std::string plain = "Plain text of a listing, with digits 0123456789 and marks ~!?#%.";
  const char* const end = plain.data() + plain.size();
  EXPECT_EQ(NextSpecial(plain.data(), end, kText), end);
  EXPECT_EQ(NextSpecial(plain.data(), end, kAnswer), end);
  // Prefixes of 0 to 64 bytes, so the scan meets the empty text and every length of tail.
  for (std::size_t size = 0; size <= plain.size(); ++size) {
    EXPECT_FALSE(HoldsSpecialText(std::string_view(plain).substr(0, size))) << size;
  }
  // TAB belongs here although the rule copies it: the scan stops at it, and HoldsSpecialText
  // counts it.
  for (const char special : {'\x82', '\x10', '\x7f', '\xff', '\t', '&', '<', '>', '"'}) {
    const bool markup = special == '&' || special == '<' || special == '>' || special == '"';
    for (const std::size_t size :
         {plain.size(), std::size_t{40}, std::size_t{20}, std::size_t{9}}) {
      for (std::size_t at = 0; at < size; ++at) {
        std::string marked = plain.substr(0, size);
        marked[at] = special;
        const char* const markedEnd = marked.data() + marked.size();
        // The marked byte is the only special one, so the scan must stop exactly there, neither
        // early nor at the end of a block.
        EXPECT_EQ(NextSpecial(marked.data(), markedEnd, kText), marked.data() + at)
            << static_cast<int>(special) << " at " << at << " of " << size;
        // Answers keep their markup, so for & < > " the scan must run through to the end.
        EXPECT_EQ(NextSpecial(marked.data(), markedEnd, kAnswer),
                  markup ? markedEnd : marked.data() + at);
        EXPECT_TRUE(HoldsSpecialText(marked)) << static_cast<int>(special) << " at " << at;
      }
    }
  }
}

// Each byte goes in as code page 437, the default, because a lone byte 128-255 is not well-formed
// UTF-8. The limits are tight: 0xCD takes all 7 bytes as "&#9552;" and all 9 as "%E2%95%90".
TEST(PageText, NoByteGrowsPastItsLongestForm) {
  for (const PageTextRule rule : {kAnswer, kText, kLink}) {
    for (int byte = 1; byte < 256; ++byte) {
      const std::string text(1, static_cast<char>(byte));
      EXPECT_LE(PageText(text, rule).size(), LongestForm(rule)) << byte;
    }
  }
}

}  // namespace
}  // namespace dirweave
