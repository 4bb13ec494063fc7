#include "host/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/testing/answered_form.h"
#include "screen/main_screen.h"

namespace dirweave {
namespace {

/// Splits text into its lines, each without its line feed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "the last line has no line feed";
  return lines;
}

using test::AnsweredForm;

TEST(ScreenText, TheFormIs25LinesWithoutTrailingBlanks) {
  const std::vector<std::string> lines =
      Lines(ScreenAsText(AnsweredForm(), Charset::kUtf8, LineEnd::kLf));
  ASSERT_EQ(lines.size(), 25u);
  std::string top = "\xE2\x94\x8C";
  for (int i = 0; i < 78; ++i) top += "\xE2\x94\x80";
  top += "\xE2\x94\x90";
  EXPECT_EQ(lines[0], top);
  EXPECT_EQ(lines[3].substr(0, 3), "\xE2\x94\x82");
  EXPECT_NE(lines[3].find("Filename to convert       : uploads.lst"), std::string::npos);
  EXPECT_EQ(lines[12].substr(0, 27), "       To contact author : ");
  EXPECT_NE(lines[12].back(), ' ');
  for (std::size_t i = 13; i < 25; ++i) EXPECT_EQ(lines[i], "") << i;
}

TEST(ScreenText, EachCharsetHasItsOwnForm) {
  TextScreen screen;
  screen.WriteText("\xDA\xC4\xBF \x82t\xE9 ");
  EXPECT_EQ(Lines(ScreenAsText(screen, Charset::kUtf8, LineEnd::kLf))[0],
            "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 \xC3\xA9t\xCE\x98");
  EXPECT_EQ(Lines(ScreenAsText(screen, Charset::kCp437, LineEnd::kLf))[0],
            "\xDA\xC4\xBF \x82t\xE9");
  EXPECT_EQ(Lines(ScreenAsText(screen, Charset::kAscii, LineEnd::kLf))[0], "+-+ ?t?");
}

TEST(ScreenText, BlanksInsideALineAreKeptAndZeroIsABlank) {
  TextScreen screen;
  screen.MoveCursor(2, 3);
  screen.WriteText(std::string("a\0\0b", 4));
  const std::vector<std::string> lines = Lines(ScreenAsText(screen, Charset::kUtf8, LineEnd::kLf));
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "  a  b");
}

TEST(ScreenText, WithCrLfEveryLineEndsInCrLfAndHoldsTheSameText) {
  const TextScreen screen = AnsweredForm();
  const std::string lf = ScreenAsText(screen, Charset::kUtf8, LineEnd::kLf);
  const std::string crLf = ScreenAsText(screen, Charset::kUtf8, LineEnd::kCrLf);
  std::string expected;
  for (const char byte : lf) expected += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
  EXPECT_EQ(crLf, expected);
  EXPECT_EQ(lf.find('\r'), std::string::npos);
}

TEST(ScreenText, ARowAsUtf16HoldsTheCharactersOfItsGlyphsWithoutTrailingBlanks) {
  const TextScreen form = AnsweredForm();
  EXPECT_EQ(ScreenRowAsUtf16(form, 1), u"\u250C" + std::u16string(78, u'\u2500') + u"\u2510");
  const std::u16string field = u"Filename to convert       : uploads.lst";
  EXPECT_EQ(ScreenRowAsUtf16(form, 4),
            u"\u2502" + field + std::u16string(78 - field.size(), u' ') + u"\u2502");
  EXPECT_EQ(ScreenRowAsUtf16(form, 25), u"");
  TextScreen screen;
  screen.WriteText(std::string("\x01\x82\0\xDB \x7F  ", 8));
  EXPECT_EQ(ScreenRowAsUtf16(screen, 1), u"\u263A\u00E9 \u2588 \u2302");
}

}  // namespace
}  // namespace dirweave
