// Bytes sent to an 80 x 25 UTF-8 terminal for the form's first picture and for typing.

#include <gtest/gtest.h>

#include <string>

#include "host/frame_renderer.h"
#include "host/testing/screen_match.h"
#include "host/testing/terminal_emulator.h"
#include "screen/main_screen.h"

namespace dirweave {
namespace {

constexpr std::size_t kMostFirstPaintBytes = 1400;
constexpr std::size_t kMostTypedCharacterBytes = 16;

struct FormRig {
  FormRig() : renderer(TerminalTraits{}, TerminalSize{25, 80}), terminal(25, 80) {
    MainScreen(screen, "1.0S");
    screen.MoveCursor(4, 30);  // where the first answer is typed
  }
  std::string Show(CursorShape shape) {
    std::string frame = renderer.Frame(screen, shape);
    terminal.Feed(frame);
    return frame;
  }

  TextScreen screen;
  FrameRenderer renderer;
  test::TerminalEmulator terminal;
};

TEST(WireEconomy, TheFirstPictureOfTheFormFitsTheBudget) {
  FormRig rig;
  const std::string frame = rig.Show(CursorShape::kUnderline);
  RecordProperty("first_paint_bytes", static_cast<int>(frame.size()));
  EXPECT_LE(frame.size(), kMostFirstPaintBytes);
  EXPECT_TRUE(test::ShowsScreen(rig.terminal, rig.screen, Charset::kUtf8));
  EXPECT_EQ(rig.terminal.Scrolls(), 0);
  EXPECT_TRUE(rig.terminal.Unknown().empty());
  EXPECT_EQ(rig.terminal.CursorRow(), 4);
  EXPECT_EQ(rig.terminal.CursorColumn(), 30);
  EXPECT_TRUE(rig.terminal.CursorVisible());
}

TEST(WireEconomy, ACharacterTypedAtTheEndOfAnAnswerFitsTheBudget) {
  FormRig rig;
  rig.Show(CursorShape::kUnderline);
  std::size_t largest = 0;
  for (char c : std::string("uploads.lst")) {
    rig.screen.WriteText(std::string(1, c));
    largest = std::max(largest, rig.Show(CursorShape::kUnderline).size());
  }
  // After the first character the colours are set: each further one is the character alone.
  rig.screen.WriteText("x");
  const std::string typed = rig.Show(CursorShape::kUnderline);
  RecordProperty("typed_character_bytes", static_cast<int>(typed.size()));
  EXPECT_EQ(typed, "x");
  EXPECT_LE(largest, kMostTypedCharacterBytes);
  EXPECT_TRUE(test::ShowsScreen(rig.terminal, rig.screen, Charset::kUtf8));
  EXPECT_EQ(rig.terminal.CursorColumn(), 42);
}

TEST(WireEconomy, AnInsertModeCharacterRewritesOnlyTheRestOfTheAnswer) {
  FormRig rig;
  rig.screen.WriteText("uploads.lst");
  rig.Show(CursorShape::kBlock);
  // Inserting 'X' after "up" shows "X" and everything after it again.
  rig.screen.MoveCursor(4, 32);
  rig.screen.WriteText("Xloads.lst");
  rig.screen.MoveCursor(4, 33);
  const std::string frame = rig.Show(CursorShape::kBlock);
  EXPECT_LE(frame.size(), 40u);
  EXPECT_TRUE(test::ShowsScreen(rig.terminal, rig.screen, Charset::kUtf8));
  EXPECT_EQ(rig.terminal.CursorColumn(), 33);
}

}  // namespace
}  // namespace dirweave
