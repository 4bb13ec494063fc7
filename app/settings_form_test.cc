/*
 * Drives SettingsForm, and at the end ReadAnswer alone, with scripted keys on a painted main
 * screen. A Form holds the screen, the two fakes and the settings; a test scripts its keys, runs
 * the form, then checks the stored answers, the glyphs left on the screen and the cursor places
 * the display recorded. The display is shown once for each wait for a key, so a position in that
 * record is a count of keys read before it. A script that is too short ends in RunError 62 instead
 * of hanging.
 */
#include "app/settings_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/testing/recording_display.h"
#include "app/testing/scripted_keyboard.h"
#include "errors/program_stop.h"
#include "errors/run_error.h"
#include "errors/testing/error_of.h"
#include "screen/main_screen.h"
#include "screen/test_support.h"

namespace dirweave {
namespace {

using test::Glyphs;
using test::RecordingDisplay;
using test::ScriptedKeyboard;
using test::ShowCall;

constexpr std::uint8_t kFormAttribute = 0x1E;  // yellow on blue, as the main screen leaves it
constexpr char kRedo[] = "Redo from start";

/// The main screen as the form finds it, and the fakes it talks to.
struct Form {
  Form() { MainScreen(screen, kVersionText); }

  /// Scripts the given lines, each ended with Enter, and runs the form.
  void Run(const std::vector<std::string>& lines) {
    // The lines pass through Script, so a "{" in an answer would start a key name. Keys are added
    // behind those already scripted.
    for (const std::string& line : lines) keyboard.Script(line + "{Enter}");
    SettingsForm(settings, screen, keyboard, display);
  }

  /// Where each wait for a key had the cursor, as (row, column) pairs.
  std::vector<std::pair<int, int>> ShowPlaces() const {
    std::vector<std::pair<int, int>> places;
    for (const ShowCall& show : display.Shows()) places.emplace_back(show.row, show.column);
    return places;
  }

  TextScreen screen;
  ScriptedKeyboard keyboard;
  RecordingDisplay display;
  ConversionSettings settings;
};

// Every answer is non-empty, has no outer blanks and is accepted at the first try, so the stored
// settings can be compared with this list unchanged.
const std::vector<std::string> kAnswers = {"in.lst",  "My files", "back.gif",
                                           "2",       "out.htm",  "http://board/files/",
                                           "Go back", "index.htm"};

/// The eight answers in the order the form asks for them.
std::vector<std::string> Stored(const ConversionSettings& settings) {
  // Must keep the order of the form's questions, since the result is compared with kAnswers
  // element by element.
  return {settings.inputFileName, settings.pageTitle,      settings.backgroundPicture,
          settings.tableBorder,   settings.outputFileName, settings.fileReference,
          settings.backName,      settings.backReference};
}

/// True when every cell of the two screens is the same.
bool SameCells(const TextScreen& a, const TextScreen& b) {
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      if (!(a.Cell(row, column) == b.Cell(row, column))) return false;
    }
  }
  return true;
}

TEST(SettingsFormTest, StoresTheEightAnswersInOrder) {
  Form form;
  form.Run(kAnswers);
  EXPECT_EQ(Stored(form.settings), kAnswers);
  std::size_t firstKey = 0;
  for (int row = 4; row <= 11; ++row) {
    const std::string& answer = kAnswers[static_cast<std::size_t>(row - 4)];
    EXPECT_EQ(Glyphs(form.screen, row, 30, 29 + static_cast<int>(answer.size())), answer);
    EXPECT_EQ(form.ShowPlaces().at(firstKey), std::make_pair(row, 30));
    // Counts the answer's keys plus its Enter: "in.lst" takes keys 0 to 6, so the wait at index 7
    // is the first one for the title on row 5.
    firstKey += answer.size() + 1;
  }
  // The echo starts one column left of the answer with a blank for the sign, which puts the 2 back
  // in column 30. That is why the loop above also holds for row 7.
  EXPECT_EQ(Glyphs(form.screen, 7, 29, 31), " 2 ");
  EXPECT_EQ(form.screen.CursorRow(), 12);
  EXPECT_EQ(form.screen.CursorColumn(), 1);
  EXPECT_EQ(form.screen.Attribute(), kFormAttribute);
  EXPECT_TRUE(test::AllAttributes(form.screen, 4, 30, 35, kFormAttribute));
  EXPECT_EQ(form.keyboard.KeysLeft(), 0);
}

// Two Enters give three waits at row 4, column 30: the third finds the script empty and raises the
// RunError that ends the otherwise endless asking. The line end after each Enter moves the cursor
// but must not alter a cell.
TEST(SettingsFormTest, EnterOnTheEmptyFirstFieldChangesNothingAndAsksAgain) {
  Form form;
  const TextScreen painted = form.screen;
  form.keyboard.Script("{Enter}{Enter}");
  EXPECT_THROW(SettingsForm(form.settings, form.screen, form.keyboard, form.display), RunError);
  EXPECT_TRUE(SameCells(form.screen, painted));
  const std::vector<std::pair<int, int>> places(3, {4, 30});
  EXPECT_EQ(form.ShowPlaces(), places);
  EXPECT_EQ(form.display.Bells(), 0);
  EXPECT_EQ(form.settings.inputFileName, "");
}

TEST(SettingsFormTest, EveryRequiredFieldIsAskedAgainInPlaceWhenBlank) {
  const struct {
    std::size_t field;
    int row;
  } required[] = {{0, 4}, {1, 5}, {4, 8}, {5, 9}, {6, 10}, {7, 11}};
  for (const auto& r : required) {
    Form form;
    std::vector<std::string> answers = kAnswers;
    // The blank line goes in front of the field's real answer, so the field refuses one and takes
    // the next. Without the second asking, all later answers would be stored one field too early.
    answers.insert(answers.begin() + static_cast<std::ptrdiff_t>(r.field), "   ");
    form.Run(answers);
    EXPECT_EQ(Stored(form.settings), kAnswers) << "field " << r.field + 1;
    // The three blanks and Enter, then the same field is read at its own place again.
    std::size_t keysBefore = 0;
    for (std::size_t f = 0; f < r.field; ++f) keysBefore += kAnswers[f].size() + 1;
    EXPECT_EQ(form.ShowPlaces().at(keysBefore + 4), std::make_pair(r.row, 30))
        << "field " << r.field + 1;
  }
}

TEST(SettingsFormTest, BlanksOnlyAreEmptyForEveryField) {
  Form form;
  form.Run({"in.lst", "Title", "    ", "    ", "out.htm", "ref", "back", "index.htm"});
  EXPECT_EQ(form.settings.backgroundPicture, "");
  EXPECT_EQ(form.settings.tableBorder, "0");
  EXPECT_EQ(Glyphs(form.screen, 7, 29, 34), " 0    ");
}

TEST(SettingsFormTest, AnswersLoseOuterBlanksAndKeepInnerOnes) {
  Form form;
  form.Run({"  in.lst  ", "  My   old files ", "", "", "o", "r", "b", "i"});
  EXPECT_EQ(form.settings.inputFileName, "in.lst");
  EXPECT_EQ(form.settings.pageTitle, "My   old files");
}

// The comma outside quotes makes the title refused; the same text in quotes is accepted. From row
// 5 the line end leads to row 6 and the empty line to row 7, where the message goes, so the retry
// starts on row 8. It stays there because ReadAnswer loops by itself and does not return to the
// form's row.
TEST(SettingsFormTest, RefusedTitleBringsRedoFromStartAndAReadFurtherDown) {
  Form form;
  form.Run({"in.lst", "Files, programs and more", "\"Files, programs and more\"", "", "", "o", "r",
            "b", "i"});
  EXPECT_EQ(form.settings.pageTitle, "Files, programs and more");
  EXPECT_EQ(Glyphs(form.screen, 5, 30, 53), "Files, programs and more");
  // The message covers 15 cells of the border question; the "i" in column 16 is left over from
  // "width".
  EXPECT_EQ(Glyphs(form.screen, 7, 1, 16), std::string(kRedo) + "i");
  EXPECT_EQ(Glyphs(form.screen, 8, 1, 26), "\"Files, programs and more\"");
  const auto places = form.ShowPlaces();
  const std::size_t firstOfRetry = 7 + 25;  // "in.lst" and Enter, the refused line and Enter
  EXPECT_EQ(places[firstOfRetry], std::make_pair(8, 1));
  // Field 3 is read at its own place again; the border echo still goes to row 7.
  EXPECT_EQ(places[firstOfRetry + 27], std::make_pair(6, 30));
  EXPECT_EQ(Glyphs(form.screen, 7, 29, 31), " 0 ");
  EXPECT_EQ(form.settings.backReference, "i");
}

TEST(SettingsFormTest, RefusedLineFillingItsRowExactlyBringsRedoTwoRowsDown) {
  // 51 characters from column 30 end in column 80: the line end after Enter goes one row down,
  // not two, so the message stands on row 7 as for any one-row answer on row 5.
  const std::string title = "Files, " + std::string(44, 'x');
  // Guards the premise of the test: columns 30 to 80 are 51 cells, and one character more or less
  // would no longer end exactly at the row's edge.
  ASSERT_EQ(title.size(), 51u);
  Form form;
  form.Run({"in.lst", title, "\"t\"", "", "", "o", "r", "b", "i"});
  EXPECT_EQ(Glyphs(form.screen, 5, 30, 80), title);
  EXPECT_EQ(Glyphs(form.screen, 7, 1, 15), kRedo);
  EXPECT_EQ(Glyphs(form.screen, 8, 1, 3), "\"t\"");
  EXPECT_EQ(form.settings.pageTitle, "t");
}

// Quotes protect a comma, and an opening quote that is never closed keeps the trailing blanks.
// Quotes inside an answer that does not begin with one are ordinary characters. After a closing
// quote only blanks may follow, so "x" y is refused and the next line, typed on row 12, supplies
// the field.
TEST(SettingsFormTest, QuotedAnswersThroughTheForm) {
  Form form;
  form.Run({"\"in, out.lst\"", "\"open quote  ", "say \"hi\" there", "", "o", "\"x\" y", "\"r\"   ",
            "b", "i"});
  EXPECT_EQ(form.settings.inputFileName, "in, out.lst");
  EXPECT_EQ(form.settings.pageTitle, "open quote  ");
  EXPECT_EQ(form.settings.backgroundPicture, "say \"hi\" there");
  EXPECT_EQ(form.settings.fileReference, "r");
  EXPECT_EQ(Glyphs(form.screen, 11, 1, 15), kRedo);  // "x" y refused on row 9
}

struct BorderCase {
  std::string typed;
  std::string stored;
  std::string row7;  ///< glyphs from column 29 on
};

class BorderEchoFormTest : public testing::TestWithParam<BorderCase> {};

TEST_P(BorderEchoFormTest, EchoesOverOnlyItsOwnCells) {
  Form form;
  form.Run({"in", "t", "", GetParam().typed, "o", "r", "b", "i"});
  EXPECT_EQ(form.settings.tableBorder, GetParam().stored);
  // The expected text starts in column 29, so its length also decides how many cells are checked.
  const int last = 28 + static_cast<int>(GetParam().row7.size());
  EXPECT_EQ(Glyphs(form.screen, 7, 29, last), GetParam().row7);
  EXPECT_TRUE(test::AllAttributes(form.screen, 7, 29, last, kFormAttribute));
  EXPECT_EQ(Glyphs(form.screen, 7, 2, 28), "Table border width        :");
}

// The echo ends with one blank and wipes nothing beyond it. For "10px", typed in columns 30 to 33,
// the echo " 10 " covers columns 29 to 32, so the "p" goes and the "x" stays. The stored answer
// remains the typed text without outer blanks or quotes; only the echo is a converted number.
INSTANTIATE_TEST_SUITE_P(
    All, BorderEchoFormTest,
    testing::Values(BorderCase{"", "0", " 0  "}, BorderCase{"5", "5", " 5  "},
                    BorderCase{"abc", "abc", " 0 c "}, BorderCase{"-3", "-3", "-3  "},
                    BorderCase{"2.5", "2.5", " 2.5  "}, BorderCase{"1E7", "1E7", " 1E+07  "},
                    BorderCase{"1 0", "1 0", " 10  "}, BorderCase{"10px", "10px", " 10 x "},
                    BorderCase{"5        xyz", "5        xyz", " 5        xyz "},
                    BorderCase{"  \"7\"  ", "7", " 7 \"7\"  "},
                    BorderCase{"12345678", "12345678", " 1.234568E+07  "}));

// The first 51 characters fill row 5 and the other nine overwrite the start of the question on row
// 6, yet the answer is read back as one line. Field 3 is still read at column 30 because the form
// moves the cursor there itself.
TEST(SettingsFormTest, LongTitleRunsIntoRow6AndField3IsStillReadThere) {
  Form form;
  const std::string title = std::string(51, 't') + "continued";
  form.Run({"in", title, "pic", "", "o", "r", "b", "i"});
  EXPECT_EQ(form.settings.pageTitle, title);
  EXPECT_EQ(Glyphs(form.screen, 6, 1, 9), "continued");
  EXPECT_EQ(Glyphs(form.screen, 6, 10, 29), "nd pic to use     : ");
  EXPECT_EQ(Glyphs(form.screen, 6, 30, 33), "pic ");
  EXPECT_EQ(form.settings.backgroundPicture, "pic");
  // "in" and Enter are 3 keys, the title 60 and its Enter one more, so the wait at index 64 is the
  // first for field 3.
  const std::size_t field3 = 3 + title.size() + 1;
  EXPECT_EQ(form.ShowPlaces()[field3], std::make_pair(6, 30));
}

TEST(SettingsFormTest, RefusedLinesNearTheBottomScrollRowsOneTo24) {
  Form form;
  std::vector<std::string> answers(kAnswers.begin(), kAnswers.end() - 1);
  // All six refusals happen inside one ReadAnswer call for the last field, each moving the next
  // read three rows down until the bottom is reached.
  for (int i = 0; i < 6; ++i) answers.push_back("a,b");
  answers.push_back("index.htm");
  form.Run(answers);
  EXPECT_EQ(form.settings.backReference, "index.htm");
  // Refused on rows 11, 14, 17, 20, 23 and 24: the one on row 23 scrolls twice, the one on
  // row 24 three times, and the line end after the accepted answer once more.
  EXPECT_EQ(form.screen.ScrollCount(), 6);
  // The last refused line was typed on row 24 and then moved up four rows: three scrolls for its
  // own redo and one after the accepted answer. Row 25 takes no part in the scrolling.
  EXPECT_EQ(Glyphs(form.screen, 20, 1, 4), "a,b ");
  EXPECT_EQ(test::RowGlyphs(form.screen, 21), std::string(80, ' '));
  EXPECT_EQ(Glyphs(form.screen, 22, 1, 15), kRedo);
  EXPECT_EQ(Glyphs(form.screen, 23, 1, 10), "index.htm ");
  EXPECT_EQ(test::RowGlyphs(form.screen, 24), std::string(80, ' '));
  EXPECT_EQ(test::RowGlyphs(form.screen, 25), std::string(80, ' '));
  EXPECT_EQ(form.screen.CursorRow(), 24);
  EXPECT_EQ(form.screen.CursorColumn(), 1);
}

// The two texts fail at different steps: 1E400 is already too large for NumberValue, while 1E39 is
// a valid double that RoundToSingle refuses. The answer is stored before it is echoed, so the
// typed text remains in the settings although the form stops there.
TEST(SettingsFormTest, BorderBeyondDoubleRangeIsRunErrorSix) {
  for (const char* border : {"1E400", "1E39"}) {
    Form form;
    EXPECT_EQ(test::ErrorOf([&] {
                form.Run({"in", "t", "", border, "o", "r", "b", "i"});
              }),
              6)
        << border;
    EXPECT_EQ(form.settings.tableBorder, border);
    EXPECT_EQ(form.settings.outputFileName, "");
    EXPECT_GT(form.keyboard.KeysLeft(), 0);
  }
}

TEST(SettingsFormTest, TypeMarkAfterAFractionIsRunErrorThirteen) {
  Form form;
  EXPECT_EQ(test::ErrorOf([&] { form.Run({"in", "t", "", "1.5%", "o", "r", "b", "i"}); }), 13);
}

// The exception leaves ReadAnswer before the assignment, so the half-typed title is not stored,
// while the first answer stays.
TEST(SettingsFormTest, BreakStopsTheFormWhereItIs) {
  Form form;
  form.keyboard.Script("in{Enter}My{Break}");
  EXPECT_THROW(SettingsForm(form.settings, form.screen, form.keyboard, form.display), ProgramStop);
  EXPECT_EQ(form.settings.inputFileName, "in");
  EXPECT_EQ(form.settings.pageTitle, "");
  EXPECT_EQ(Glyphs(form.screen, 5, 30, 39), "My*Break* ");
  EXPECT_EQ(form.keyboard.Discards(), 1);
}

TEST(SettingsFormTest, InputEndingBeforeTheLastAnswerIsRunError62) {
  Form form;
  // Each carriage return acts as Enter. The five lines answer the first five fields, the two empty
  // ones being the optional picture and border, and the input ends at the sixth.
  form.keyboard.Bytes("in\rtitle\r\r\rout\r");
  try {
    SettingsForm(form.settings, form.screen, form.keyboard, form.display);
    ADD_FAILURE() << "no RunError";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), 62);
  }
  EXPECT_EQ(form.settings.outputFileName, "out");
  EXPECT_EQ(form.settings.fileReference, "");
}

TEST(ReadAnswerTest, LineEndFollowsTheRowWhereEnterWasPressed) {
  Form form;
  form.screen.MoveCursor(20, 70);
  // Eleven characters fit in columns 70 to 80 and four wrap to row 21. Home returns the cursor to
  // row 20 before Enter, but the whole line is still the answer.
  form.keyboard.Script(std::string(15, 'x') + "{Home}{Enter}");
  EXPECT_EQ(ReadAnswer(form.screen, form.keyboard, form.display), std::string(15, 'x'));
  // Enter with the cursor on row 20 makes the line end go to row 21, over the rest of the text.
  EXPECT_EQ(form.screen.CursorRow(), 21);
  EXPECT_EQ(form.screen.CursorColumn(), 1);
  EXPECT_EQ(Glyphs(form.screen, 21, 1, 5), "xxxx ");
}

// Each refusal puts the message two rows below the refused line and the next read one row further:
// reads on rows 15, 18 and 21, messages on 17 and 20.
TEST(ReadAnswerTest, RefusedLineIsReadAgainBelowTheMessage) {
  Form form;
  form.screen.MoveCursor(15, 40);
  form.keyboard.Script("a,b{Enter}\"q\" r{Enter}ok{Enter}");
  EXPECT_EQ(ReadAnswer(form.screen, form.keyboard, form.display), "ok");
  EXPECT_EQ(Glyphs(form.screen, 15, 40, 42), "a,b");
  EXPECT_EQ(Glyphs(form.screen, 17, 1, 15), kRedo);
  EXPECT_EQ(Glyphs(form.screen, 18, 1, 6), "\"q\" r ");
  EXPECT_EQ(Glyphs(form.screen, 20, 1, 15), kRedo);
  EXPECT_EQ(Glyphs(form.screen, 21, 1, 3), "ok ");
  EXPECT_EQ(form.screen.CursorRow(), 22);
}

}  // namespace
}  // namespace dirweave
