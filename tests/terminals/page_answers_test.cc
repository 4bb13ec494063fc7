#include "tests/terminals/page_answers.h"

#include <gtest/gtest.h>

namespace dirweave::terminals {
namespace {

// The parts of a page that carry answers, as the page writer lays them out.
const std::string kPage =
    "<HTML>\r\n<HEAD>\r\n<TITLE>My \"title\"</TITLE>\r\n</HEAD>\r\n"
    "<BODY BACKGROUND=\"pic&#233;&#9786;&#65;&#x41;.gif\">\r\n<CENTER><TABLE BORDER=1>\r\n"
    "<CAPTION ALIGN=top><H2><B>My \"title\"<br></CAPTION>\r\n"
    "<TR><TD ALIGN=LEFT VALIGN=TOP><a href=\"files/archive.zip\">archive.zip</TD></TR>"
    "<p><b><i>Go back to <a HREF=\"index.htm\">Main page</a></i></b>&nbsp;</p>";

TEST(PageAnswers, EachAnswerIsReadFromItsPlace) {
  const std::optional<PageAnswers> answers = ReadPageAnswers(kPage, "archive.zip");
  ASSERT_TRUE(answers.has_value());
  EXPECT_EQ(answers->pageTitle, "My \"title\"");
  // References of code page 437 characters give their bytes back; anything else stays.
  EXPECT_EQ(answers->backgroundPicture,
            "pic\x82\x01"
            "A&#x41;.gif");
  EXPECT_EQ(answers->fileReference, "files/");
  EXPECT_EQ(answers->backName, "Main page");
  EXPECT_EQ(answers->backReference, "index.htm");
}

TEST(PageAnswers, APageWithoutThemGivesNothing) {
  EXPECT_FALSE(ReadPageAnswers("", "archive.zip").has_value());
  EXPECT_FALSE(ReadPageAnswers(kPage, "other.zip").has_value());
  EXPECT_FALSE(ReadPageAnswers(kPage.substr(0, kPage.find("Go back")), "archive.zip"));
}

}  // namespace
}  // namespace dirweave::terminals
