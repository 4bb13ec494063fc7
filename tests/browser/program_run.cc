/*
 * Builds listing lines in fixed columns and runs the real program on them for the browser tests.
 * RunProgram passes the answers, the screen and the errors through files in the given directory,
 * so answers.txt, screen.txt and errors.txt there are overwritten and must not be names of a
 * listing or page.
 */
#include "tests/browser/program_run.h"

#include <array>
#include <ctime>

#include "convert/testing/example_settings.h"
#include "testing/child_process.h"

namespace dirweave::browser {

namespace {

std::string Padded(const std::string& text, std::size_t width) {
  // Text wider than the field is not cut, so it pushes the later columns to the right.
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string DayOrdinal(int day) {
  const int last = day % 10;
  // 11, 12 and 13 take "th" despite their last digit, while 21 gives "21st".
  const bool teen = day / 10 == 1;
  const char* suffix = "th";
  if (!teen && last == 1) suffix = "st";
  if (!teen && last == 2) suffix = "nd";
  if (!teen && last == 3) suffix = "rd";
  return std::to_string(day) + suffix;
}

}  // namespace

std::string SizeField(const std::string& size) {
  return size.size() >= 8 ? size : std::string(8 - size.size(), ' ') + size;
}

std::string EntryLine(const std::string& name, const std::string& size, const std::string& date,
                      const std::string& description) {
  // The widths add up to 12 + 1 + 8 + 2 + 8 + 1 = 32, the number of blanks that starts a
  // continuation line, so both descriptions begin in the same column.
  return Padded(name, 12) + " " + SizeField(size) + "  " + Padded(date, 8) + " " + description +
         "\r\n";
}

std::string ContinuationLine(const std::string& description) {
  return std::string(32, ' ') + description + "\r\n";
}

ProgramRun RunProgram(const test::TempDirectory& directory, const ConversionSettings& answers,
                      const std::vector<std::string>& environment) {
  test::WriteWholeFile(directory.Path("answers.txt"), test::AnswerInput(answers));
  test::ChildLaunch launch;
  launch.arguments = {std::string(DIRWEAVE_BINARY_DIR) + "/dirweave"};
  launch.directory = directory.Path("");
  launch.input = test::ChildStream::File(directory.Path("answers.txt"));
  launch.output = test::ChildStream::File(directory.Path("screen.txt"));
  launch.error = test::ChildStream::File(directory.Path("errors.txt"));
  launch.limit = std::chrono::seconds(60);
  launch.environment = environment;
  const test::ChildResult result = test::RunChild(launch);
  ProgramRun run;
  run.endedWithZero = !result.timedOut && result.exitStatus == 0;
  run.screen = test::ReadWholeFile(directory.Path("screen.txt"));
  return run;
}

std::string TodaysDateText() {
  static const std::array<const char*, 12> kMonths = {
      "January", "Febuary", "March",     "April",   "May",      "June",
      "July",    "August",  "September", "October", "November", "December"};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900: day 7, month 2 and year 124 give "7th of March
  // 2024".
  return DayOrdinal(local.tm_mday) + " of " + kMonths[static_cast<std::size_t>(local.tm_mon)] +
         " " + std::to_string(local.tm_year + 1900);
}

}  // namespace dirweave::browser
