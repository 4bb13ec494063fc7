#include "posix/posix_plain_text_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>

#include "host/screen_text.h"
#include "host/testing/answered_form.h"
#include "screen/main_screen.h"

namespace dirweave {
namespace {

const NoStopRequest kNoStops;

using test::AnsweredForm;

class PosixPlainTextDisplayTest : public testing::Test {
 protected:
  PosixPlainTextDisplayTest() { EXPECT_EQ(pipe(ends_), 0); }
  ~PosixPlainTextDisplayTest() override { close(ends_[0]); }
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

TEST_F(PosixPlainTextDisplayTest, OnlyTheFinalScreenIsWrittenAndOnlyOnce) {
  PlainTextDisplay display = PosixPlainTextDisplay(ends_[1], Charset::kUtf8, kNoStops);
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

TEST_F(PosixPlainTextDisplayTest, NothingIsWrittenWhenTheOutputHoldsThePage) {
  for (const bool holdsPage : {true, false}) {
    int asked = -1;
    std::string text;
    {
      PlainTextDisplay display =
          PosixPlainTextDisplay(ends_[1], Charset::kUtf8, kNoStops, [&](int fd) {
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
