#include "app/main_sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/break_text.h"
#include "app/settings_form.h"
#include "app/testing/recording_display.h"
#include "app/testing/scripted_keyboard.h"
#include "convert/testing/example_settings.h"
#include "convert/testing/fixed_clock.h"
#include "convert/testing/memory_file_system.h"
#include "errors/program_stop.h"
#include "errors/testing/stop_after_asks.h"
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
  // Change these before TypeInto: the typed lines are made from the settings as they stand at that
  // call.
  ConversionSettings settings = test::ExampleSettings("uploads.lst", "uploads.htm");

  void TypeInto(ScriptedKeyboard& keyboard) const {
    for (const std::string& answer : test::FormAnswers(settings)) keyboard.Line(answer);
  }
};

/// The screen as the form leaves it once the example answers are typed, made in-process by
/// the same steps a run takes up to the end of the form.
TextScreen AnsweredForm() {
  TextScreen screen;
  // The form reads its answers from this keyboard, so they have to be typed in before SettingsForm
  // is called.
  ScriptedKeyboard keys;
  RecordingDisplay unused;
  Answers{}.TypeInto(keys);
  // Has to come before the form, as in RunSteps, or the expected screen would not be built up in
  // the order a run uses.
  MainScreen(screen, kVersionText);
  ConversionSettings settings;
  SettingsForm(settings, screen, keys, unused);
  return screen;
}

/// One run against files held in memory.
struct ProgramRun {
  // The test owns these fakes and ProgramHost only refers to them, so what a run did can still be
  // read from them after Start returns.
  ScriptedKeyboard keyboard;
  RecordingDisplay display;
  FixedClock clock;
  MemoryFileSystem files;
  TextScreen screen;

  int Start() {
    ProgramHost host{keyboard, display, clock, files};
    return RunMainSequence(host, screen);
  }
  // Only valid after a run has given the display back, since it dereferences what GivenBack
  // returns. Unlike the screen member, it shows what the display received.
  const TextScreen& Final() const { return *display.GivenBack(); }
  // Rows and columns count from 1 but the returned string from 0, so substr(24, 29) begins at
  // column 25.
  std::string Row(int row) const {
    std::string text;
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      text += static_cast<char>(Final().Cell(row, column).glyph);
    }
    return text;
  }
};

// The page as it stands before the first listing row, every line ending in CR LF. Tests that
// compare lengths use sizeof minus 1, because the array also holds the terminating null.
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
  // The listing has ARCHIVE.ZIP in capitals; both the link and the shown name are expected in
  // lower case.
  EXPECT_NE(page.find("<a href=\"files/archive.zip\">archive.zip</TD>"), std::string::npos);
  // The second listing line has no file name, so its text must continue the description of the row
  // before it instead of starting a new row.
  EXPECT_NE(page.find("First file of the area with a second line<TR>"), std::string::npos);
  EXPECT_NE(page.find("Read this first</TABLE></CENTER>"), std::string::npos);
  // The closing text is 31 characters long, and nothing, not even a line end, may follow it.
  EXPECT_EQ(page.substr(page.size() - 31), "<div align=center><p></p></div>");
  EXPECT_EQ(run.clock.readings, 1);
  EXPECT_EQ(run.files.openFiles, 0);

  // Nothing is drawn after the last answer: the screen given back is the answered form, with
  // only the final colour and cursor changed.
  TextScreen expected = AnsweredForm();
  // RunSteps makes the same call after a conversion that ran through, so the expected screen needs
  // it too.
  LeaveMainScreen(expected);
  // An assertion that ends the test, because Final below relies on a screen having been given
  // back.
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

// No listing is put into the files, yet the page exists afterwards: the head is written before the
// listing is opened, and the ending path keeps it.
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

// The listing exists here before the run, so its content must survive the refusal. The case where
// the shared name is still new is tested further down.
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
  // Room for the head and 40 bytes more, so the disk fills up while rows are being written. The
  // page must then have exactly this size.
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
  // One full answer, then a second one without its line end: the input runs out in the middle of
  // an answer.
  run.keyboard.Line("uploads.lst").Type("Upload");

  EXPECT_EQ(run.Start(), 0);

  EXPECT_EQ(run.Row(15).substr(24, 29), "Error code [ 62 ] has occored");
  EXPECT_EQ(run.Final().CursorRow(), 17);
  EXPECT_EQ(run.Final().CursorColumn(), 1);
  // This error leaves the attribute at 0x4E, while the missing listing above ends with 0x07.
  EXPECT_EQ(run.Final().Attribute(), 0x4E);
  EXPECT_EQ(run.files.files.count("uploads.htm"), 0u);
}

TEST(MainSequence, BorderBeyondTheNumberRangeShowsError6BeforeAnyFile) {
  ProgramRun run;
  Answers answers;
  // Too large for a double: strtod gives infinity and ReadDecimal throws the overflow error. The
  // form must raise it, since no file may exist afterwards.
  answers.settings.tableBorder = "1E400";
  answers.TypeInto(run.keyboard);

  run.Start();

  EXPECT_EQ(run.Row(15).substr(19, 45), "Unknown error code [ 6 ] please notify author");
  EXPECT_TRUE(run.files.files.empty());
}

TEST(MainSequence, BreakKeyEndsWithoutErrorWindowOrPage) {
  ProgramRun run;
  // The break comes at the third question. The line after it stands for input typed ahead, which
  // must not be taken as an answer.
  run.keyboard.Line("uploads.lst").Line("Upload area").Press(KeyKind::kBreak).Line("late");

  EXPECT_EQ(run.Start(), 0);

  EXPECT_EQ(run.Row(6).substr(29, 7), "*Break*");
  EXPECT_EQ(run.Row(14), std::string(80, ' '));
  // Row 15 is where the error tests find their message, so a blank row here shows that no error
  // window was drawn.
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

/// A stop noticed by the file layer at a read of the listing, by its cause.
struct ConversionStopCase {
  // Also becomes the test name, so it must be unique and use only characters that GoogleTest
  // accepts in names.
  const char* what;
  StopCause cause;
  int rowPassReads;  ///< reads of the row pass before the stop is noticed; -1: at the first read
  bool breakShown;
};

class ConversionStopTest : public ::testing::TestWithParam<ConversionStopCase> {};

TEST_P(ConversionStopTest, ClosesThePageAsFarAsWrittenAndLeavesTheFormAsItStands) {
  const ConversionStopCase& stopCase = GetParam();
  ProgramRun run;
  // Several 512-byte requests per pass, so that a stop in the row pass cuts the rows.
  std::string listing;
  for (int i = 0; i < 40; ++i) listing += kListing;
  run.files.files["uploads.lst"] = listing;
  test::StopAfterAsks<> stop;
  stop.cause = stopCase.cause;
  // The count pass asks before each of its 512-byte requests and before the one that meets
  // the end.
  const int countPassReads = static_cast<int>(listing.size() / 512) + 2;
  // The 40 copies fill 12 whole requests and part of a 13th, and one more meets the end, so the
  // count pass asks 14 times. With rowPassReads at 3, 17 asks stay quiet and the next one stops
  // the run.
  stop.quietAsks = stopCase.rowPassReads < 0 ? 0 : countPassReads + stopCase.rowPassReads;
  // Only a pointer is stored, so stop has to live until Start has returned.
  run.files.stops = &stop;
  Answers{}.TypeInto(run.keyboard);

  EXPECT_EQ(run.Start(), 0);

  const std::string& page = run.files.files.at("uploads.htm");
  if (stopCase.rowPassReads < 0) {
    EXPECT_EQ(page, kNineHeadLines);
  } else {
    // An uninterrupted run over the same listing gives the reference. The stopped page must be a
    // true beginning of it: longer than the head, but without the closing of the table.
    ProgramRun whole;
    whole.files.files["uploads.lst"] = listing;
    Answers{}.TypeInto(whole.keyboard);
    whole.Start();
    EXPECT_GT(page.size(), sizeof(kNineHeadLines) - 1);
    EXPECT_EQ(page, whole.files.files.at("uploads.htm").substr(0, page.size()));
    EXPECT_EQ(page.find("</TABLE>"), std::string::npos);
  }
  EXPECT_EQ(run.files.openFiles, 0);
  // RunSteps reports the form as done once, before the conversion starts, so a stop during the
  // conversion finds this already counted.
  EXPECT_EQ(run.keyboard.FormDones(), 1);
  EXPECT_EQ(run.display.GiveBacks(), 1);

  // The screen is the answered form with the cursor where the last answer left it; the break
  // key adds "*Break*" there. No error window, no final colour and cursor.
  TextScreen expected = AnsweredForm();
  // Written at the cursor the form left, by the same function RunSteps calls before it passes the
  // stop on.
  if (stopCase.breakShown) WriteBreakText(expected);
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      ASSERT_EQ(run.Final().Cell(row, column), expected.Cell(row, column))
          << "row " << row << ", column " << column;
    }
  }
  EXPECT_EQ(run.Final().CursorRow(), expected.CursorRow());
  EXPECT_EQ(run.Final().CursorColumn(), expected.CursorColumn());
  EXPECT_EQ(run.Final().Attribute(), expected.Attribute());
}

INSTANTIATE_TEST_SUITE_P(
    Stops, ConversionStopTest,
    ::testing::Values(
        ConversionStopCase{"StopRequestAtTheFirstRead", StopCause::kStopRequest, -1, false},
        ConversionStopCase{"StopRequestInTheRowPass", StopCause::kStopRequest, 3, false},
        ConversionStopCase{"BreakKeyAtTheFirstRead", StopCause::kBreakKey, -1, true},
        ConversionStopCase{"BreakKeyInTheRowPass", StopCause::kBreakKey, 3, true}),
    [](const auto& param) { return std::string(param.param.what); });

/// The ending steps a host keeps, the innermost last.
class RecordingSteps : public EndingSteps {
 public:
  std::vector<EndingStep*> steps;
  void Push(EndingStep& step) override { steps.push_back(&step); }
  void Pop() noexcept override { steps.pop_back(); }
  /// What a host does when the run's thread is held: the innermost step, carried out here.
  void FinishInnermost(StopCause cause) const { steps.back()->FinishElsewhere(cause); }
};

/// Where the run's thread is held when its ending step is carried out elsewhere.
enum class HeldIn { kKeyOfTheForm, kFirstListingRead, kGivingTheDisplayBack };

struct ElsewhereCase {
  const char* what;
  HeldIn heldIn;
  StopCause cause;
};

/// Reads the keys of `script`; the wait for key number `heldAt` (from 0) is held: the host
/// carries out the run's ending step, and the run's thread then leaves as a stop would.
class HeldKeyboard : public Keyboard {
 public:
  HeldKeyboard(ScriptedKeyboard& script, std::function<void()> hold, int heldAt)
      : script_(script), hold_(std::move(hold)), heldAt_(heldAt) {}
  Key ReadKey() override {
    if (read_++ == heldAt_) {
      hold_();
      throw ProgramStop{StopCause::kStopRequest};
    }
    return script_.ReadKey();
  }
  void DiscardTypeAhead() override { script_.DiscardTypeAhead(); }
  void FormDone() override { script_.FormDone(); }

 private:
  ScriptedKeyboard& script_;
  std::function<void()> hold_;
  int heldAt_;
  int read_ = 0;
};

/// Calls `hold` at the first question of the file layer, which then leaves as a stop would.
class HeldAtFirstRead : public StopRequest {
 public:
  explicit HeldAtFirstRead(std::function<void()> hold) : hold_(std::move(hold)) {}
  StopCause Pending() const override {
    if (hold_) std::exchange(hold_, nullptr)();
    return StopCause::kStopRequest;
  }

 private:
  mutable std::function<void()> hold_;
};

/// Calls `hold` at its first GiveBack before it records it.
class HeldDisplay : public RecordingDisplay {
 public:
  std::function<void()> hold;
  void GiveBack(const TextScreen& screen) override {
    if (hold) std::exchange(hold, nullptr)();
    RecordingDisplay::GiveBack(screen);
  }
};

class EndingElsewhereTest : public ::testing::TestWithParam<ElsewhereCase> {};

TEST_P(EndingElsewhereTest, DoesWhatTheHeldThreadHadNotBegunAndNothingTwice) {
  const ElsewhereCase& held = GetParam();
  ScriptedKeyboard script;
  HeldDisplay display;
  FixedClock clock;
  MemoryFileSystem files;
  TextScreen screen;
  RecordingSteps steps;
  files.files["uploads.lst"] = kListing;
  Answers{}.TypeInto(script);
  // What the step carried out elsewhere leaves, before the held thread goes on (it never
  // does on a real host; here it leaves as a stop would, and must do nothing again).
  int giveBacksThen = -1;
  int openFilesThen = -1;
  const auto hold = [&] {
    steps.FinishInnermost(held.cause);
    giveBacksThen = display.GiveBacks();
    openFilesThen = files.openFiles;
  };
  // In the form: held in the wait for the first key of the second answer.
  const int secondAnswer = static_cast<int>(Answers{}.settings.inputFileName.size()) + 1;
  HeldKeyboard keyboard(script, hold, held.heldIn == HeldIn::kKeyOfTheForm ? secondAnswer : -1);
  HeldAtFirstRead firstRead(hold);
  if (held.heldIn == HeldIn::kFirstListingRead) files.stops = &firstRead;
  if (held.heldIn == HeldIn::kGivingTheDisplayBack) display.hold = hold;
  ProgramHost host{keyboard, display, clock, files, &steps};

  EXPECT_EQ(RunMainSequence(host, screen), 0);

  EXPECT_TRUE(steps.steps.empty());
  EXPECT_EQ(files.openFiles, 0);
  ASSERT_EQ(display.GiveBacks(), 1);
  const bool givingBack = held.heldIn == HeldIn::kGivingTheDisplayBack;
  // The part under way on the held thread is left to it; the others are done elsewhere.
  EXPECT_EQ(giveBacksThen, givingBack ? 0 : 1);
  EXPECT_EQ(openFilesThen, 0);
  const TextScreen& final = *display.GivenBack();
  const auto textAt = [&final](int row, int column) {
    std::string text;
    for (int at = column; at < column + 7 && at <= TextScreen::kColumns; ++at) {
      text += static_cast<char>(final.Cell(row, at).glyph);
    }
    return text;
  };
  const TextScreen form = AnsweredForm();
  std::string whereBreakGoes;
  switch (held.heldIn) {
    case HeldIn::kKeyOfTheForm:
      EXPECT_EQ(files.files.count("uploads.htm"), 0u);
      whereBreakGoes = textAt(5, 30);
      break;
    case HeldIn::kFirstListingRead:
      EXPECT_EQ(files.files.at("uploads.htm"), kNineHeadLines);
      whereBreakGoes = textAt(form.CursorRow(), form.CursorColumn());
      break;
    case HeldIn::kGivingTheDisplayBack:
      EXPECT_NE(files.files.at("uploads.htm").find("</TABLE>"), std::string::npos);
      EXPECT_EQ(final.CursorRow(), 15);
      whereBreakGoes = textAt(form.CursorRow(), form.CursorColumn());
      break;
  }
  const bool broken = held.cause == StopCause::kBreakKey && !givingBack;
  EXPECT_EQ(whereBreakGoes == "*Break*", broken)
      << "the cells where *Break* goes: " << whereBreakGoes;
}

INSTANTIATE_TEST_SUITE_P(
    HeldRuns, EndingElsewhereTest,
    ::testing::Values(
        ElsewhereCase{"BreakKeyInTheForm", HeldIn::kKeyOfTheForm, StopCause::kBreakKey},
        ElsewhereCase{"StopRequestInTheForm", HeldIn::kKeyOfTheForm, StopCause::kStopRequest},
        ElsewhereCase{"BreakKeyInTheConversion", HeldIn::kFirstListingRead, StopCause::kBreakKey},
        ElsewhereCase{"StopRequestInTheConversion", HeldIn::kFirstListingRead,
                      StopCause::kStopRequest},
        ElsewhereCase{"BreakKeyWhileTheDisplayIsGivenBack", HeldIn::kGivingTheDisplayBack,
                      StopCause::kBreakKey}),
    [](const auto& param) { return std::string(param.param.what); });

// Neither name exists beforehand, so the page is created first and then refused as its own
// listing. It keeps its head and gets no rows.
TEST(MainSequence, ListingNamedLikeTheNewPageIs75AndNoPageOfItsOwn) {
  ProgramRun run;
  Answers answers;
  answers.settings.inputFileName = "ghost.htm";
  answers.settings.outputFileName = "ghost.htm";
  answers.TypeInto(run.keyboard);

  EXPECT_EQ(run.Start(), 0);

  EXPECT_EQ(run.Row(15).substr(24, 29), "Error code [ 75 ] has occored");
  EXPECT_EQ(run.files.files.at("ghost.htm"), kNineHeadLines);
}

/// A file system that fails in a way no error number stands for.
class BrokenFileSystem : public MemoryFileSystem {
 public:
  // Only opening for reading is replaced. Writing still works as in memory, so the page has its
  // head before this throws.
  std::unique_ptr<ReadableFile> OpenForReading(const std::string&) override {
    throw std::logic_error("listing reader out of order");
  }
};

// The fakes are set up by hand because ProgramRun holds a plain MemoryFileSystem. A logic_error
// reaches the catch-all handler, which runs EndProgram and rethrows, so the call after the
// handlers is skipped and the display is given back once, not twice.
TEST(MainSequence, AnUnknownFailureStillClosesThePageAndGivesTheDisplayBack) {
  ScriptedKeyboard keyboard;
  RecordingDisplay display;
  FixedClock clock;
  BrokenFileSystem files;
  TextScreen screen;
  Answers{}.TypeInto(keyboard);
  ProgramHost host{keyboard, display, clock, files};

  EXPECT_THROW(RunMainSequence(host, screen), std::logic_error);

  EXPECT_EQ(files.files.at("uploads.htm"), kNineHeadLines);
  EXPECT_EQ(files.openFiles, 0);
  EXPECT_EQ(display.GiveBacks(), 1);
}

}  // namespace
}  // namespace dirweave
