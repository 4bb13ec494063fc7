#include "host/frame_renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "host/testing/screen_match.h"
#include "host/testing/terminal_emulator.h"

namespace dirweave {
namespace {

constexpr TerminalSize kFullSize{25, 80};
constexpr char kEstablish[] = "\x1b[?25l\x1b[?1l\x1b=\x1b[?1036h\x1b[0;37;40m\x1b[H\x1b[J";
constexpr char kKeyModesBack[] = "\x1b[?1036l\x1b>\x1b[?1l";

TerminalTraits Traits(Charset charset = Charset::kUtf8, bool keepsBackground = true) {
  TerminalTraits traits;
  traits.charset = charset;
  traits.erasingKeepsBackground = keepsBackground;
  return traits;
}

/// A renderer and an emulated terminal that reads every frame it makes.
struct Rig {
  explicit Rig(TerminalSize size = kFullSize, TerminalTraits traits = Traits())
      : renderer(traits, size),
        terminal(size.rows, size.columns, traits.charset == Charset::kUtf8,
                 traits.erasingKeepsBackground),
        charset(traits.charset) {}

  std::string Show(const TextScreen& screen, CursorShape shape = CursorShape::kHidden) {
    std::string frame = renderer.Frame(screen, shape);
    terminal.Feed(frame);
    return frame;
  }
  std::string GiveBack(const TextScreen& screen) {
    std::string frame = renderer.FinalFrame(screen);
    terminal.Feed(frame);
    return frame;
  }
  testing::AssertionResult Faithful(const TextScreen& screen) const {
    if (terminal.Scrolls() != 0) return testing::AssertionFailure() << "the terminal scrolled";
    if (!terminal.Unknown().empty()) {
      return testing::AssertionFailure()
             << "unknown code " << testing::PrintToString(terminal.Unknown().front());
    }
    return test::ShowsScreen(terminal, screen, charset);
  }

  FrameRenderer renderer;
  test::TerminalEmulator terminal;
  Charset charset;
};

TEST(FrameRenderer, TheFirstFrameOfABlankScreenOnlySetsAKnownState) {
  FrameRenderer renderer(Traits(), kFullSize);
  TextScreen screen;
  EXPECT_EQ(renderer.Frame(screen, CursorShape::kHidden), kEstablish);
  EXPECT_EQ(renderer.Frame(screen, CursorShape::kHidden), "");
}

TEST(FrameRenderer, TheRunsKeyboardModesHoldFromTheFirstFrameToTheFinalOne) {
  Rig rig;
  TextScreen screen;
  rig.terminal.Feed("\x1b[?1h");  // left behind by an earlier program
  rig.Show(screen, CursorShape::kUnderline);
  EXPECT_FALSE(rig.terminal.ApplicationCursorKeys());
  EXPECT_TRUE(rig.terminal.ApplicationKeypad());
  EXPECT_TRUE(rig.terminal.MetaSendsEscape());
  rig.terminal.Feed("\x1b>\x1b[?1036l");  // a shell while the program was stopped
  rig.renderer.Resize(kFullSize);
  rig.Show(screen, CursorShape::kUnderline);
  EXPECT_TRUE(rig.terminal.ApplicationKeypad());
  EXPECT_TRUE(rig.terminal.MetaSendsEscape());
  rig.GiveBack(screen);
  EXPECT_FALSE(rig.terminal.ApplicationCursorKeys());
  EXPECT_FALSE(rig.terminal.ApplicationKeypad());
  EXPECT_FALSE(rig.terminal.MetaSendsEscape());
  EXPECT_TRUE(rig.Faithful(screen));
}

TEST(FrameRenderer, OneChangedCellIsOneMoveAndOneGlyph) {
  FrameRenderer renderer(Traits(), kFullSize);
  TextScreen screen;
  renderer.Frame(screen, CursorShape::kHidden);
  screen.MoveCursor(5, 10);
  screen.WriteText("A");
  EXPECT_EQ(renderer.Frame(screen, CursorShape::kHidden), "\x1b[5;10HA");
  screen.MoveCursor(5, 11);
  screen.WriteText("B");
  EXPECT_EQ(renderer.Frame(screen, CursorShape::kHidden), "B");
  screen.SetColour(14, 1);
  screen.MoveCursor(5, 12);
  screen.WriteText("C");
  EXPECT_EQ(renderer.Frame(screen, CursorShape::kHidden), "\x1b[93;44mC");
}

TEST(FrameRenderer, ASmallGapIsRewrittenAndALongOneSkipped) {
  FrameRenderer renderer(Traits(), kFullSize);
  TextScreen screen;
  screen.MoveCursor(2, 1);
  screen.WriteText("abcdefghijklmnopqrstuvwxyz");
  renderer.Frame(screen, CursorShape::kHidden);
  screen.MoveCursor(2, 1);
  screen.WriteText("A");
  screen.MoveCursor(2, 3);
  screen.WriteText("C");
  screen.MoveCursor(2, 20);
  screen.WriteText("T");
  // The cursor still stands on row 2 after the first frame.
  EXPECT_EQ(renderer.Frame(screen, CursorShape::kHidden), "\rAbC\x1b[16CT");
}

TEST(FrameRenderer, BlankRunsAreErasedWhereThatIsCheaper) {
  FrameRenderer renderer(Traits(), kFullSize);
  TextScreen screen;
  screen.MoveCursor(3, 1);
  screen.WriteText(std::string(80, 'x'));
  renderer.Frame(screen, CursorShape::kHidden);
  screen.MoveCursor(3, 11);
  screen.WriteText(std::string(30, ' '));
  screen.MoveCursor(3, 61);
  screen.WriteText(std::string(20, ' '));
  // Thirty blanks by ECH (the cursor stays), a skip, then the rest of the row by EL.
  EXPECT_EQ(renderer.Frame(screen, CursorShape::kHidden), "\x1b[11G\x1b[30X\x1b[50C\x1b[K");
}

TEST(FrameRenderer, ACursorWaitingForAKeyIsPlacedShapedAndShown) {
  Rig rig;
  TextScreen screen;
  rig.Show(screen);
  screen.MoveCursor(4, 30);
  EXPECT_EQ(rig.Show(screen, CursorShape::kUnderline), "\x1b[4;30H\x1b[3 q\x1b[?25h");
  EXPECT_EQ(rig.Show(screen, CursorShape::kUnderline), "");
  EXPECT_EQ(rig.Show(screen, CursorShape::kBlock), "\x1b[1 q");
  EXPECT_EQ(rig.Show(screen, CursorShape::kHidden), "\x1b[?25l");
  EXPECT_EQ(rig.terminal.CursorRow(), 4);
  EXPECT_EQ(rig.terminal.CursorColumn(), 30);
}

TEST(FrameRenderer, AShownCursorIsHiddenWhileItTravelsAndShownAgain) {
  Rig rig;
  TextScreen screen;
  screen.MoveCursor(4, 30);
  rig.Show(screen, CursorShape::kUnderline);
  screen.MoveCursor(20, 1);
  screen.WriteText("far away");
  screen.MoveCursor(4, 30);
  EXPECT_EQ(rig.Show(screen, CursorShape::kUnderline),
            "\x1b[?25l\x1b[20Hfar away\x1b[4;30H\x1b[?25h");
  EXPECT_TRUE(rig.terminal.CursorVisible());
}

TEST(FrameRenderer, HidingTheCursorIsSentOnlyWhenItIsShown) {
  Rig rig;
  TextScreen screen;
  rig.Show(screen, CursorShape::kBlock);
  EXPECT_EQ(rig.renderer.HiddenCursor(), "\x1b[?25l");
  EXPECT_EQ(rig.renderer.HiddenCursor(), "");
  EXPECT_EQ(rig.renderer.Frame(screen, CursorShape::kBlock), "\x1b[?25h");
}

TEST(FrameRenderer, TypingAtTheCursorSendsOnlyTheCharacter) {
  Rig rig;
  TextScreen screen;
  screen.SetColour(14, 1);
  screen.MoveCursor(4, 30);
  rig.Show(screen, CursorShape::kUnderline);
  screen.WriteText("a");
  EXPECT_EQ(rig.Show(screen, CursorShape::kUnderline), "\x1b[93;44ma");
  screen.WriteText("b");
  EXPECT_EQ(rig.Show(screen, CursorShape::kUnderline), "b");
  EXPECT_EQ(rig.terminal.CursorColumn(), 32);
  EXPECT_TRUE(rig.terminal.CursorVisible());
}

TEST(FrameRenderer, TheCursorInColumn81IsShownInColumn80) {
  Rig rig;
  TextScreen screen;
  screen.MoveCursor(7, 75);
  screen.WriteText("123456");
  ASSERT_EQ(screen.CursorColumn(), 81);
  rig.Show(screen, CursorShape::kUnderline);
  EXPECT_EQ(rig.terminal.CursorRow(), 7);
  EXPECT_EQ(rig.terminal.CursorColumn(), 80);
  EXPECT_TRUE(rig.Faithful(screen));
}

TEST(FrameRenderer, TheFinalFrameLeavesCursorShapeAndColourAsTheModelHasThem) {
  Rig rig;
  TextScreen screen;
  screen.SetColour(14, 1);
  screen.MoveCursor(4, 30);
  rig.Show(screen, CursorShape::kBlock);
  screen.WriteText("answer");
  screen.SetColour(7, 0);
  screen.MoveCursor(15, 1);
  const std::string frame = rig.GiveBack(screen);
  EXPECT_EQ(frame,
            std::string("\x1b[93;44manswer\x1b[15H\x1b[0 q") + kKeyModesBack + "\x1b[37;40m");
  EXPECT_EQ(rig.terminal.CursorRow(), 15);
  EXPECT_EQ(rig.terminal.CursorColumn(), 1);
  EXPECT_TRUE(rig.terminal.CursorVisible());
  EXPECT_EQ(rig.terminal.CursorShapeCode(), 0);
  EXPECT_EQ(rig.terminal.Foreground(), 7);
  EXPECT_EQ(rig.terminal.Background(), 0);
  EXPECT_TRUE(rig.Faithful(screen));
}

TEST(FrameRenderer, AFinalFrameWithoutAKeyWaitKeepsTheTerminalsShape) {
  Rig rig;
  TextScreen screen;
  screen.SetColour(14, 4);
  screen.MoveCursor(3, 3);
  screen.WriteText("x");
  const std::string frame = rig.GiveBack(screen);
  EXPECT_EQ(frame.find(" q"), std::string::npos);
  EXPECT_EQ(rig.terminal.CursorShapeCode(), -1);
  EXPECT_TRUE(rig.terminal.CursorVisible());
  EXPECT_EQ(rig.terminal.Foreground(), 11);
  EXPECT_EQ(rig.terminal.Background(), 1);
  EXPECT_EQ(rig.terminal.CursorColumn(), 4);
  EXPECT_TRUE(rig.Faithful(screen));
}

TEST(FrameRenderer, TheLinuxConsoleGetsItsCursorCodes) {
  TerminalTraits traits = Traits();
  traits.cursorShapeCodes = CursorShapeCodes::kLinuxConsole;
  FrameRenderer renderer(traits, kFullSize);
  TextScreen screen;
  EXPECT_NE(renderer.Frame(screen, CursorShape::kUnderline).find("\x1b[?2c"), std::string::npos);
  EXPECT_EQ(renderer.Frame(screen, CursorShape::kBlock), "\x1b[?4c");
  EXPECT_EQ(renderer.FinalFrame(screen), std::string("\x1b[?0c") + kKeyModesBack);
}

/// Fills rows with random glyphs, colours and blank runs, keeping the cursor anywhere.
void Scramble(TextScreen& screen, std::mt19937& random) {
  std::uniform_int_distribution<int> row(1, 25);
  std::uniform_int_distribution<int> column(1, 80);
  std::uniform_int_distribution<int> length(1, 120);
  std::uniform_int_distribution<int> glyph(0, 255);
  std::uniform_int_distribution<int> colour(0, 31);
  std::uniform_int_distribution<int> background(0, 15);
  std::uniform_int_distribution<int> kind(0, 3);
  for (int i = 0; i < 12; ++i) {
    screen.SetColour(colour(random), background(random));
    screen.MoveCursor(row(random), column(random));
    const auto count = static_cast<std::size_t>(length(random));
    switch (kind(random)) {
      case 0:
        screen.WriteText(std::string(count, ' '));
        break;
      case 1:
        screen.WriteLine(std::string(count, static_cast<char>(glyph(random))));
        break;
      default: {
        std::string text;
        for (std::size_t j = 0; j < count; ++j) text += static_cast<char>(glyph(random));
        screen.WriteText(text);
      }
    }
  }
}

TEST(FrameRenderer, RandomPicturesAreShownFaithfullyInEveryCharset) {
  struct Case {
    TerminalSize size;
    TerminalTraits traits;
  };
  const Case cases[] = {
      {kFullSize, Traits(Charset::kUtf8)},
      {kFullSize, Traits(Charset::kCp437)},
      {kFullSize, Traits(Charset::kAscii)},
      {kFullSize, Traits(Charset::kUtf8, false)},
      {TerminalSize{20, 60}, Traits(Charset::kUtf8)},
      {TerminalSize{40, 132}, Traits(Charset::kUtf8)},
      {TerminalSize{25, 80}, Traits(Charset::kCp437, false)},
      {TerminalSize{1, 1}, Traits(Charset::kUtf8)},
  };
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> shape(0, 2);
  for (const Case& c : cases) {
    Rig rig(c.size, c.traits);
    TextScreen screen;
    for (int frame = 0; frame < 60; ++frame) {
      Scramble(screen, random);
      rig.Show(screen, static_cast<CursorShape>(shape(random)));
      ASSERT_TRUE(rig.Faithful(screen))
          << "frame " << frame << " at " << c.size.columns << "x" << c.size.rows;
    }
    rig.GiveBack(screen);
    ASSERT_TRUE(rig.Faithful(screen));
    EXPECT_EQ(rig.terminal.CursorRow(), std::min(screen.CursorRow(), c.size.rows));
    EXPECT_EQ(rig.terminal.CursorColumn(), std::min({screen.CursorColumn(), 80, c.size.columns}));
  }
}

TEST(FrameRenderer, ASmallerTerminalShowsWhatFitsWithoutWrappingOrScrolling) {
  Rig rig(TerminalSize{20, 60});
  TextScreen screen;
  screen.SetColour(14, 1);
  screen.ClearScreen();
  for (int row = 1; row <= 25; ++row) {
    screen.MoveCursor(row, 1);
    screen.WriteText(std::string(80, static_cast<char>('A' + row - 1)));
  }
  screen.MoveCursor(22, 70);
  rig.Show(screen, CursorShape::kUnderline);
  EXPECT_TRUE(rig.Faithful(screen));
  EXPECT_EQ(rig.terminal.RowText(20), std::string(60, 'T'));
  EXPECT_EQ(rig.terminal.CursorRow(), 20);
  EXPECT_EQ(rig.terminal.CursorColumn(), 60);
}

TEST(FrameRenderer, AResizeRepaintsEverything) {
  FrameRenderer renderer(Traits(), kFullSize);
  TextScreen screen;
  screen.MoveCursor(10, 10);
  screen.WriteText("kept");
  renderer.Frame(screen, CursorShape::kHidden);
  EXPECT_EQ(renderer.Frame(screen, CursorShape::kHidden), "");
  renderer.Resize(TerminalSize{30, 100});
  EXPECT_EQ(renderer.size(), (TerminalSize{30, 100}));
  test::TerminalEmulator terminal(30, 100);
  terminal.Feed(renderer.Frame(screen, CursorShape::kHidden));
  EXPECT_TRUE(test::ShowsScreen(terminal, screen, Charset::kUtf8));
  EXPECT_EQ(terminal.Scrolls(), 0);
}

TEST(FrameRenderer, WithoutBackgroundErasingEveryCellIsWritten) {
  Rig rig(kFullSize, Traits(Charset::kUtf8, false));
  TextScreen screen;
  screen.SetColour(7, 1);
  screen.ClearScreen();
  const std::string frame = rig.Show(screen);
  EXPECT_EQ(frame.find("X"), std::string::npos);  // no ECH
  EXPECT_EQ(frame.find("\x1b[K"), std::string::npos);
  EXPECT_TRUE(rig.Faithful(screen));
}

}  // namespace
}  // namespace dirweave
