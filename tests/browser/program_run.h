#pragma once

#include <string>
#include <vector>

#include "convert/conversion_settings.h"
#include "posix/testing/temp_directory.h"

namespace dirweave::browser {

/// One entry line of a listing: the name in columns 1-12, the size right-aligned in columns
/// 14-21, the date in columns 24-31 and the description from column 33, ended by CR LF.
std::string EntryLine(const std::string& name, const std::string& size, const std::string& date,
                      const std::string& description);
/// One continuation line: blanks up to column 32, then `description`, ended by CR LF.
std::string ContinuationLine(const std::string& description);
/// `size` right-aligned in the eight columns of the size field.
std::string SizeField(const std::string& size);

/// What a run of the program left: whether it ended in time with status 0, and the final
/// screen it wrote to its standard output.
struct ProgramRun {
  bool endedWithZero = false;
  std::string screen;
};

/// Runs the built program in `directory`, with the answers that give `answers`, each ended by
/// CR LF, as its standard input, and the `environment` entries ("LC_ALL=C.UTF-8") added to its
/// environment.
ProgramRun RunProgram(const test::TempDirectory& directory, const ConversionSettings& answers,
                      const std::vector<std::string>& environment = {});

/// The date text the page caption shows for the current local date ("7th of March 2024").
std::string TodaysDateText();

}  // namespace dirweave::browser
