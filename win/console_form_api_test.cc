// The Windows program's form in a console of its own, driven through the console API: its
// cells, the whole form typed with the editing keys, and the error window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"
#include "convert/testing/fixed_clock.h"
#include "convert/update_date_text.h"
#include "win/testing/console_run.h"
#include "win/testing/program_folder.h"

namespace dirweave::test {
namespace {

constexpr char kListing[] =
    "ARCHIVE.ZIP       512  03-01-24 First file of the area & more\r\n"
    "                                 with a second line\r\n"
    "README.TXT        980  02-15-24 Read this \"first\" \x82\xcd\r\n";

const ConsoleRun::Files kFiles{{"uploads.lst", kListing}};

/// The page of the form typed with the editing keys, from the fixture beside this program:
/// its caption's date text for `date`, its credits as this build has them.
std::string ExpectedPage(const LocalDate& date) {
  std::string page = ReadBesideThisProgram(L"console_api_page.htm");
  FixedClock clock(date);
  const std::pair<std::string, std::string> fields[] = {
      {"{date}", UpdateDateText(clock)},
      {"{home-page-address}", build::kHomePageAddress},
      {"{contact-address}", build::kContactAddress},
      {"{contact-name}", build::kContactName},
      {"{site-address}", build::kSiteAddress},
      {"{site-text}", build::kSiteText},
  };
  for (const auto& [field, value] : fields) {
    const std::size_t at = page.find(field);
    if (at == std::string::npos) throw std::runtime_error("the fixture lacks " + field);
    page.replace(at, field.size(), value);
  }
  return page;
}

/// What every ending leaves: the expected final picture, status 0, and the console's modes
/// and cursor as the program found them.
void ExpectEnding(ConsoleRun& run) {
  ASSERT_EQ(run.console().WaitForExit(), 0UL);
  EXPECT_EQ(run.WaitUntilShown(run.ExpectedScreen()), "");
  EXPECT_EQ(run.console().ChangedSinceStart(), "");
}

/// One cell of the form as the console must hold it.
struct FormCell {
  int row;
  int column;
  char16_t character;
  WORD attributes;
};

TEST(ConsoleFormTest, TheFormIsDrawnInUnicodeFramesAndPcColours) {
  ConsoleRun run(kFiles);
  const FormCell cells[] = {
      {1, 1, u'┌', 0x1E},  {1, 2, u'─', 0x1E},   {1, 80, u'┐', 0x1E},  {2, 1, u'│', 0x1E},
      {2, 12, u'D', 0x1E}, {2, 80, u'│', 0x1E},  {3, 1, u'├', 0x1E},   {3, 40, u'─', 0x1E},
      {3, 80, u'┤', 0x1E}, {4, 28, u':', 0x1E},  {4, 30, u' ', 0x1E},  {11, 80, u'│', 0x1E},
      {12, 1, u'└', 0x1E}, {12, 79, u'─', 0x1E}, {12, 80, u'┘', 0x1E}, {13, 1, u' ', 0x74},
      {13, 8, u'T', 0x74}, {13, 80, u' ', 0x74}, {14, 1, u' ', 0x07},  {25, 80, u' ', 0x07},
  };
  for (const FormCell& cell : cells) {
    const ConsoleCell shown =
        run.console().Row(cell.row)[static_cast<std::size_t>(cell.column - 1)];
    EXPECT_EQ(shown, (ConsoleCell{cell.character, cell.attributes}))
        << "row " << cell.row << ", column " << cell.column;
  }
  // The first answer is awaited at column 30 of row 4, with the overwrite cursor shown, and
  // Ctrl+C is a key: processed input, line editing, echo and Quick Edit are off; Insert stays
  // as the console had it (on, when its mode did not tell, as in a new console).
  EXPECT_EQ(run.console().CursorPlace(), (ConsolePosition{29, 3}));
  EXPECT_TRUE(run.console().CursorNow().bVisible);
  EXPECT_EQ(run.console().CursorNow().dwSize, 25UL);
  const DWORD before = run.console().ModesBefore().input;
  const DWORD insert = (before & ENABLE_EXTENDED_FLAGS) == 0 ? DWORD{ENABLE_INSERT_MODE}
                                                             : before & DWORD{ENABLE_INSERT_MODE};
  EXPECT_EQ(run.console().ModesNow().input,
            DWORD{ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS} | insert);
  run.Press(strokes::kCtrlC);
  ExpectEnding(run);
}

/// The first four answers, each typed wrong first and put right with the keys, so that a key
/// read wrongly changes the page or the screen: uploads.lst, "Upload área", paper.gif, 1.
void TypeTheFirstFourAnswers(ConsoleRun& run) {
  using namespace strokes;
  run.Type("uploads.lxt");
  for (const KeyStroke& key : {kLeft, kLeft, kDelete, kInsert}) run.Press(key);
  run.Type("s");
  for (const KeyStroke& key : {kEnd, kUp, kF1, kEnter}) run.Press(key);
  run.Type("xUpload zone");
  run.Press(kCtrlLeft);
  run.Press(kCtrlEnd);
  run.Type(u"\u00e1rea", "\xa0rea");
  for (const KeyStroke& key : {kHome, kDelete, kEnter}) run.Press(key);
  run.Type("wrong");
  run.Press(kEscape);
  run.Type("paper.jpg");
  for (const KeyStroke& key : {kBackspace, kBackspace, kBackspace}) run.Press(key);
  run.Type("gif");
  for (const KeyStroke& key : {kTab, kF12, kEnter}) run.Press(key);
  run.Type("12");
  for (const KeyStroke& key : {kCtrlHome, kAltX, kDown, kBackspace, kBackspace}) run.Press(key);
  run.Line("1");
}

/// The last four answers the same way: uploads.htm, files/, "Main page" with the character 1
/// (a € the form refuses), index.htm.
void TypeTheLastFourAnswers(ConsoleRun& run) {
  using namespace strokes;
  run.Type("uploads");
  run.Press(kHome);
  run.Press(kCtrlRight);
  run.Type(".htm");
  run.Press(kShiftTab);
  run.Press(kKeypadEnter);
  run.Type("files/");
  for (const KeyStroke& key : {kRight, kBackspace, kEnter}) run.Press(key);
  run.Type("Main page");
  run.Press(kCtrlA);
  run.Type(u"\u20ac", "");
  run.Press(kEnter);
  run.Line("index.htm");
}

TEST(ConsoleFormTest, TheFormTypedWithTheEditingKeysWritesTheExpectedPage) {
  ConsoleRun run(kFiles);
  TypeTheFirstFourAnswers(run);
  TypeTheLastFourAnswers(run);
  ExpectEnding(run);
  ASSERT_TRUE(run.FileExists("uploads.htm"));
  EXPECT_EQ(run.File("uploads.htm"), ExpectedPage(run.date()));
  EXPECT_EQ(run.File("uploads.htm"), run.ExpectedFile("uploads.htm"));
}

TEST(ConsoleFormTest, AMissingListingShowsTheErrorWindowWithItsNumberAndMeaning) {
  ConsoleRun run(kFiles);
  run.Line("missing.lst");
  run.Line("Upload area");
  run.AnswerTheRest();
  ExpectEnding(run);
  EXPECT_NE(run.console().RowText(15).find(u"Error code [ 53 ] has occored"), std::u16string::npos);
  EXPECT_NE(run.console().RowText(16).find(u"Meaning : File not found"), std::u16string::npos);
  EXPECT_EQ(run.console().Row(14)[0], (ConsoleCell{u'┌', 0x4E}));
  EXPECT_EQ(run.console().Row(17)[79], (ConsoleCell{u'┘', 0x4E}));
}

}  // namespace
}  // namespace dirweave::test
