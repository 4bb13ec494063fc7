// The real program with its answers from a file in each encoding that Windows' tools write:
// UTF-16 with its byte-order mark (PowerShell's `>`, Notepad's "Unicode") and UTF-8 with its
// mark give the page and the final screen of the same answers in plain UTF-8.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chars/utf8.h"
#include "posix/testing/temp_directory.h"
#include "testing/child_process.h"
#include "tests/e2e/answers_file_launch.h"

namespace dirweave::e2e {
namespace {

using test::ReadWholeFile;
using test::TempDirectory;
using test::WriteWholeFile;

constexpr char kListingName[] = "Caf\xc3\xa9.lst";
constexpr char kListing[] =
    "MENU.TXT          512  03-01-24 Menu of the caf\xc3\xa9\r\n"
    "BOX.ZIP           980  02-15-24 \xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\r\n";

/// The eight answers, CR LF lines: code page 437 characters beyond ASCII, one character in
/// UTF-16's first plane and one beyond it that code page 437 lacks (both left out).
const std::u32string kAnswers =
    U"Caf\u00e9.lst\r\n"
    U"\u2554\u2550\u2557 Price \u20ac list \U0001F600\r\n"
    U"paper.gif\r\n"
    U"1\r\n"
    U"Caf\u00e9 page.htm\r\n"
    U"files/\r\n"
    U"Zur\u00fcck\r\n"
    U"index.htm\r\n";

std::string Utf8(const std::u32string& text) {
  std::string bytes;
  for (const char32_t character : text) AppendUtf8(bytes, character);
  return bytes;
}

/// Appends `unit` in the byte order asked for.
void AppendUnit(std::string& bytes, char32_t unit, bool littleEndian) {
  const auto low = static_cast<char>(unit & 0xFF);
  const auto high = static_cast<char>(unit >> 8);
  bytes += littleEndian ? low : high;
  bytes += littleEndian ? high : low;
}

/// `text` in UTF-16 after its byte-order mark, with surrogate pairs beyond the first plane.
std::string Utf16(const std::u32string& text, bool littleEndian) {
  std::string bytes;
  AppendUnit(bytes, 0xFEFF, littleEndian);
  for (const char32_t character : text) {
    if (character < 0x10000) {
      AppendUnit(bytes, character, littleEndian);
      continue;
    }
    AppendUnit(bytes, 0xD800 + ((character - 0x10000) >> 10), littleEndian);
    AppendUnit(bytes, 0xDC00 + ((character - 0x10000) & 0x3FF), littleEndian);
  }
  return bytes;
}

/// What one run leaves: its final screen on standard output, its page and its exit status.
struct RunResult {
  std::string screen;
  std::string page;
  int status = -1;
};

/// Runs the real program under a UTF-8 locale in a fresh directory holding the listing and,
/// when `oldPage` is not empty, a page of that name already, with `answers` as its input file.
RunResult RunWith(const std::string& answers, const std::string& oldPage) {
  TempDirectory directory;
  WriteWholeFile(directory.Path(kListingName), kListing);
  const std::string pageName = "Caf\xc3\xa9 page.htm";
  if (!oldPage.empty()) WriteWholeFile(directory.Path(pageName), oldPage);
  test::ChildLaunch launch = test::AnswersFileLaunch(directory, answers);
  launch.environment = test::Utf8Locale();
  const test::ChildResult child = test::RunChild(launch);
  return {child.output, ReadWholeFile(directory.Path(pageName)), child.exitStatus};
}

TEST(AnswersEncoding, MarkedAnswersFilesGiveThePageAndScreenOfPlainUtf8) {
  const RunResult plain = RunWith(Utf8(kAnswers), "");
  ASSERT_EQ(plain.status, 0);
  ASSERT_NE(plain.page.find("<TITLE>&#9556;&#9552;&#9559; Price  list</TITLE>"), std::string::npos)
      << plain.page;
  ASSERT_NE(plain.screen.find("\xe2\x94\x82"
                              "Filename to convert       : Caf\xc3\xa9.lst "),
            std::string::npos)
      << plain.screen;
  struct Encoded {
    const char* what;
    std::string answers;
  };
  const Encoded files[] = {
      {"UTF-16 LE", Utf16(kAnswers, true)},
      {"UTF-16 BE", Utf16(kAnswers, false)},
      {"UTF-8 with its mark", "\xef\xbb\xbf" + Utf8(kAnswers)},
  };
  for (const Encoded& file : files) {
    // The page of the plain run is there already: a run that misreads the answers would
    // empty it or write another.
    const RunResult run = RunWith(file.answers, plain.page);
    EXPECT_EQ(run.status, 0) << file.what;
    EXPECT_EQ(run.page, plain.page) << file.what;
    EXPECT_EQ(run.screen, plain.screen) << file.what;
  }
}

}  // namespace
}  // namespace dirweave::e2e
