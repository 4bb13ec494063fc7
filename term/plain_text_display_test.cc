#include "term/plain_text_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>

#include "screen/main_screen.h"
#include "term/screen_text.h"

namespace dirweave {
namespace {

const NoStopRequest kNoStops;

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

TextScreen AnsweredForm() {
  TextScreen screen;
  MainScreen(screen, "1.0S");
  screen.MoveCursor(4, 30);
  screen.WriteText("uploads.lst");
  LeaveMainScreen(screen);
  return screen;
}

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

class PlainTextDisplayTest : public testing::Test {
 protected:
  PlainTextDisplayTest() { EXPECT_EQ(pipe(ends_), 0); }
  ~PlainTextDisplayTest() override { close(ends_[0]); }
  std::string Written() {
    close(ends_[1]);
    std::string text;
    std::array<char, 4096> block;
    for (ssize_t got; (got = read(ends_[0], block.data(), block.size())) > 0;) {
      text.append(block.data(), static_cast<std::size_t>(got));
    }
    return text;
  }
  int ends_[2] = {-1, -1};
};

TEST_F(PlainTextDisplayTest, OnlyTheFinalScreenIsWrittenAndOnlyOnce) {
  PlainTextDisplay display(ends_[1], Charset::kUtf8, kNoStops);
  const TextScreen screen = AnsweredForm();
  display.Show(screen, CursorShape::kUnderline);
  display.Bell();
  display.GiveBack(screen);
  display.GiveBack(TextScreen{});
  const std::string text = Written();
  EXPECT_EQ(text, ScreenAsText(screen, Charset::kUtf8, LineEnd::kLf));
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\a'), std::string::npos);
}

TEST_F(PlainTextDisplayTest, NothingIsWrittenWhenTheOutputHoldsThePage) {
  for (const bool holdsPage : {true, false}) {
    int asked = -1;
    std::string text;
    {
      PlainTextDisplay display(ends_[1], Charset::kUtf8, kNoStops, [&](int fd) {
        asked = fd;
        return holdsPage;
      });
      display.GiveBack(AnsweredForm());
      text = Written();
    }
    EXPECT_EQ(asked, ends_[1]);
    EXPECT_EQ(text.empty(), holdsPage);
    close(ends_[0]);
    EXPECT_EQ(pipe(ends_), 0);
  }
}

}  // namespace
}  // namespace dirweave
