#include "app/main_sequence.h"

#include <gtest/gtest.h>

#include <string>

#include "app/settings_form.h"
#include "app/testing/recording_display.h"
#include "app/testing/scripted_keyboard.h"
#include "convert/testing/example_settings.h"
#include "convert/testing/fixed_clock.h"
#include "convert/testing/memory_file_system.h"
#include "screen/main_screen.h"

namespace dirweave {
namespace {

using test::FixedClock;
using test::MemoryFileSystem;
using test::RecordingDisplay;
using test::ScriptedKeyboard;

// Name in columns 1-12, size in 14-21, date in 24-31, description from column 33.
constexpr char kListing[] =
    "ARCHIVE.ZIP       512  03-01-24 First file of the area\r\n"
    "                                 with a second line\r\n"
    "README.TXT        980  02-15-24 Read this first\r\n";

/// The eight answers of a run, typed one line each: the example run's unless changed.
struct Answers {
  ConversionSettings settings = test::ExampleSettings("uploads.lst", "uploads.htm");

  void TypeInto(ScriptedKeyboard& keyboard) const {
    for (const std::string& answer : test::FormAnswers(settings)) keyboard.Line(answer);
  }
};

/// One run against files held in memory.
struct ProgramRun {
  ScriptedKeyboard keyboard;
  RecordingDisplay display;
  FixedClock clock;
  MemoryFileSystem files;
  bool stopAsked = false;
  TextScreen screen;

  int Start() {
    ProgramHost host{keyboard, display, clock, files, [this] { return stopAsked; }};
    return RunMainSequence(host, screen);
  }
  const TextScreen& Final() const { return *display.GivenBack(); }
  std::string Row(int row) const {
    std::string text;
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      text += static_cast<char>(Final().Cell(row, column).glyph);
    }
    return text;
  }
};

constexpr char kNineHeadLines[] =
    "<HTML>\r\n<HEAD>\r\n<TITLE>Upload area</TITLE>\r\n</HEAD>\r\n"
    "<BODY BACKGROUND=\"paper.gif\">\r\n<CENTER><TABLE BORDER=1>\r\n"
    "<CAPTION ALIGN=top><H2><B>Upload area<br><i><b><font SIZE=+1>(Last updated on the 7th of "
    "March 2024)</font></H2></B></I></CAPTION>\r\n"
    "<TR><TD ALIGN=MIDDLE><B><I> FILE NAME </TD><TD ALIGN=MIDDLE><B><I> SIZE </TD><TD "
    "ALIGN=MIDDLE><B><I> DATE </TD><TD ALIGN=MIDDLE><B><I> DESCRIPTION </TD></TR>\r\n"
    "<TR><TD ALIGN=LEFT VALIGN=TOP></TD><TD ALIGN=RIGHT VALIGN=TOP></TD><TD ALIGN=MIDDLE "
    "VALIGN=TOP></TD><TD></TD></TR>\r\n";

TEST(MainSequence, ConvertsTheListingAndLeavesTheAnsweredForm) {
  ProgramRun run;
  run.files.files["uploads.lst"] = kListing;
  Answers{}.TypeInto(run.keyboard);

  EXPECT_EQ(run.Start(), 0);

  const std::string& page = run.files.files.at("uploads.htm");
  EXPECT_EQ(page.substr(0, sizeof(kNineHeadLines) - 1), kNineHeadLines);
  EXPECT_NE(page.find("<a href=\"files/archive.zip\">archive.zip</TD>"), std::string::npos);
  EXPECT_NE(page.find("First file of the area with a second line<TR>"), std::string::npos);
  EXPECT_NE(page.find("Read this first</TABLE></CENTER>"), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 31), "<div align=center><p></p></div>");
  EXPECT_EQ(run.clock.readings, 1);
  EXPECT_EQ(run.files.openFiles, 0);

  // Nothing is drawn after the last answer: the screen given back is the answered form, with
  // only the final colour and cursor changed.
  TextScreen expected;
  ScriptedKeyboard sameKeys;
  RecordingDisplay unused;
  Answers{}.TypeInto(sameKeys);
  MainScreen(expected, kVersionText);
  ConversionSettings settings;
  SettingsForm(settings, expected, sameKeys, unused);
  LeaveMainScreen(expected);
  ASSERT_EQ(run.display.GiveBacks(), 1);
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      ASSERT_EQ(run.Final().Cell(row, column), expected.Cell(row, column))
          << "row " << row << ", column " << column;
    }
  }
  EXPECT_EQ(run.Final().CursorRow(), 15);
  EXPECT_EQ(run.Final().CursorColumn(), 1);
  EXPECT_EQ(run.Final().Attribute(), 0x07);
}

TEST(MainSequence, MissingListingShowsErrorWindowAndKeepsTheNineHeadLines) {
  ProgramRun run;
  Answers{}.TypeInto(run.keyboard);

  EXPECT_EQ(run.Start(), 0);

  EXPECT_EQ(run.files.files.at("uploads.htm"), kNineHeadLines);
  EXPECT_EQ(run.Row(15).substr(24, 29), "Error code [ 53 ] has occored");
  EXPECT_EQ(run.Row(16).substr(22, 25), "Meaning : File not found ");
  EXPECT_EQ(run.Final().CursorRow(), 19);
  EXPECT_EQ(run.Final().Attribute(), 0x07);
  EXPECT_EQ(run.files.openFiles, 0);
  EXPECT_EQ(run.display.GiveBacks(), 1);
}

TEST(MainSequence, OutputThatIsTheListingIsRefusedAndTheListingKept) {
  ProgramRun run;
  run.files.files["uploads.lst"] = kListing;
  Answers answers;
  answers.settings.outputFileName = "uploads.lst";
  answers.TypeInto(run.keyboard);

  run.Start();

  EXPECT_EQ(run.files.files.at("uploads.lst"), kListing);
  EXPECT_EQ(run.Row(15).substr(24, 29), "Error code [ 75 ] has occored");
}

TEST(MainSequence, DiskFullDuringTheRowsKeepsWhatFitted) {
  ProgramRun run;
  run.files.files["uploads.lst"] = kListing;
  run.files.roomOnDisk = sizeof(kNineHeadLines) - 1 + 40;
  Answers{}.TypeInto(run.keyboard);

  run.Start();

  EXPECT_EQ(run.Row(15).substr(24, 29), "Error code [ 61 ] has occored");
  EXPECT_EQ(run.Row(16).substr(22, 27), "Meaning : Your disk is full");
  EXPECT_EQ(run.files.files.at("uploads.htm").size(), sizeof(kNineHeadLines) - 1 + 40);
  EXPECT_EQ(run.files.openFiles, 0);
}

TEST(MainSequence, InputEndingInTheFormShowsError62AndLeavesItsColours) {
  ProgramRun run;
  run.keyboard.Line("uploads.lst").Type("Upload");

  EXPECT_EQ(run.Start(), 0);

  EXPECT_EQ(run.Row(15).substr(24, 29), "Error code [ 62 ] has occored");
  EXPECT_EQ(run.Final().CursorRow(), 17);
  EXPECT_EQ(run.Final().CursorColumn(), 1);
  EXPECT_EQ(run.Final().Attribute(), 0x4E);
  EXPECT_EQ(run.files.files.count("uploads.htm"), 0u);
}

TEST(MainSequence, BorderBeyondTheNumberRangeShowsError6BeforeAnyFile) {
  ProgramRun run;
  Answers answers;
  answers.settings.tableBorder = "1E400";
  answers.TypeInto(run.keyboard);

  run.Start();

  EXPECT_EQ(run.Row(15).substr(19, 45), "Unknown error code [ 6 ] please notify author");
  EXPECT_TRUE(run.files.files.empty());
}

TEST(MainSequence, BreakKeyEndsWithoutErrorWindowOrPage) {
  ProgramRun run;
  run.keyboard.Line("uploads.lst").Line("Upload area").Press(KeyKind::kBreak).Line("late");

  EXPECT_EQ(run.Start(), 0);

  EXPECT_EQ(run.Row(6).substr(29, 7), "*Break*");
  EXPECT_EQ(run.Row(14), std::string(80, ' '));
  EXPECT_EQ(run.Row(15), std::string(80, ' '));
  EXPECT_TRUE(run.files.files.empty());
  EXPECT_EQ(run.keyboard.Discards(), 1);
  EXPECT_EQ(run.display.GiveBacks(), 1);
}

TEST(MainSequence, StopRequestInTheFormEndsQuietly) {
  ProgramRun run;
  run.keyboard.Line("uploads.lst").Stop();

  EXPECT_EQ(run.Start(), 0);

  EXPECT_TRUE(run.files.files.empty());
  EXPECT_EQ(run.Row(15), std::string(80, ' '));
  EXPECT_EQ(run.display.GiveBacks(), 1);
}

TEST(MainSequence, StopRequestDuringTheConversionClosesThePageAsFarAsWritten) {
  ProgramRun run;
  run.files.files["uploads.lst"] = kListing;
  run.stopAsked = true;
  Answers{}.TypeInto(run.keyboard);

  EXPECT_EQ(run.Start(), 0);

  EXPECT_EQ(run.files.files.at("uploads.htm"), kNineHeadLines);
  EXPECT_EQ(run.files.openFiles, 0);
  EXPECT_EQ(run.Row(15), std::string(80, ' '));
}

}  // namespace
}  // namespace dirweave
