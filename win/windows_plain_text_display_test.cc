// Tests of the final screen on a redirected standard output.

#include "win/windows_plain_text_display.h"

#include <gtest/gtest.h>

#include <string>

#include "host/screen_text.h"
#include "screen/text_screen.h"
#include "win/testing/pipe.h"

namespace dirweave {
namespace {

std::string Drain(const test::Pipe& pipe) {
  std::string text(pipe.Waiting(), '\0');
  DWORD count = 0;
  if (!text.empty())
    ReadFile(pipe.readEnd.get(), text.data(), static_cast<DWORD>(text.size()), &count, nullptr);
  text.resize(count);
  return text;
}

TEST(WindowsPlainTextDisplayTest, WritesTheFinalScreenOnceAsUtf8Text) {
  test::Pipe pipe;
  TextScreen screen;
  screen.WriteText("Caf\x82 \xc9");
  PlainTextDisplay display = WindowsPlainTextDisplay(pipe.writeEnd.get());
  display.Show(screen, CursorShape{});
  display.Bell();
  EXPECT_EQ(pipe.Waiting(), 0UL);
  display.GiveBack(screen);
  display.GiveBack(screen);
  const std::string text = Drain(pipe);
  EXPECT_EQ(text, ScreenAsText(screen, Charset::kUtf8));
  EXPECT_EQ(text.substr(0, text.find('\n')), "Caf\u00e9 \u2554");
}

TEST(WindowsPlainTextDisplayTest, WritesNothingOnTheOutputThatHoldsThePage) {
  test::Pipe pipe;
  TextScreen screen;
  HANDLE asked = nullptr;
  PlainTextDisplay display = WindowsPlainTextDisplay(pipe.writeEnd.get(), [&asked](HANDLE output) {
    asked = output;
    return true;
  });
  display.GiveBack(screen);
  EXPECT_EQ(asked, pipe.writeEnd.get());
  EXPECT_EQ(pipe.Waiting(), 0UL);
}

}  // namespace
}  // namespace dirweave
