#include "host/plain_text_display.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/screen_text.h"
#include "screen/text_screen.h"

namespace dirweave {
namespace {

/// A screen whose text differs in each charset: a frame corner, é and an accent-free letter.
TextScreen ScreenWithGlyphs() {
  TextScreen screen;
  screen.WriteText("\xDA\x82x");
  return screen;
}

TEST(PlainTextDisplay, OnlyTheFirstGiveBackWritesTheScreenInItsCharset) {
  for (const Charset charset : {Charset::kUtf8, Charset::kCp437, Charset::kAscii}) {
    std::vector<std::string> writes;
    PlainTextDisplay display(charset, [&](std::string_view text) { writes.emplace_back(text); });
    const TextScreen screen = ScreenWithGlyphs();
    display.Show(screen, CursorShape::kUnderline);
    display.Bell();
    EXPECT_TRUE(writes.empty());
    display.GiveBack(screen);
    display.GiveBack(TextScreen{});
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], ScreenAsText(screen, charset));
  }
}

TEST(PlainTextDisplay, HoldsPageIsAskedAtTheGiveBackAndATrueAnswerWritesNothing) {
  for (const bool holdsPage : {true, false}) {
    std::vector<std::string> writes;
    bool answer = !holdsPage;
    int asked = 0;
    PlainTextDisplay display(
        Charset::kUtf8, [&](std::string_view text) { writes.emplace_back(text); },
        [&] {
          ++asked;
          return answer;
        });
    display.Show(ScreenWithGlyphs(), CursorShape::kUnderline);
    answer = holdsPage;
    display.GiveBack(ScreenWithGlyphs());
    display.GiveBack(ScreenWithGlyphs());
    EXPECT_EQ(asked, 1) << holdsPage;
    EXPECT_EQ(writes.size(), holdsPage ? 0u : 1u) << holdsPage;
  }
}

}  // namespace
}  // namespace dirweave
