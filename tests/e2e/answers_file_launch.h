// The real program started with its answers from a file and its final screen captured.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "convert/testing/example_settings.h"
#include "posix/testing/temp_directory.h"
#include "testing/child_process.h"

namespace dirweave::test {

/// The environment of a run under a UTF-8 locale.
inline std::vector<std::string> Utf8Locale() { return {"LC_ALL=C.UTF-8", "LANG=C.UTF-8"}; }

/// The example answers, as an answers file holds them, with another listing and page and no
/// background picture.
inline std::string PlainAnswers(const std::string& listing, const std::string& page) {
  ConversionSettings settings = ExampleSettings(listing, page);
  settings.backgroundPicture = "";
  return AnswerInput(settings);
}

/// The real program in `directory`, its standard input the file answers.txt there, written
/// here with `answers`, and its standard output captured.
inline ChildLaunch AnswersFileLaunch(const TempDirectory& directory, const std::string& answers) {
  WriteWholeFile(directory.Path("answers.txt"), answers);
  ChildLaunch launch;
  launch.arguments = {std::string(DIRWEAVE_BINARY_DIR) + "/dirweave"};
  launch.directory = directory.Path("");
  launch.input = ChildStream::File(directory.Path("answers.txt"));
  launch.output = ChildStream::Captured();
  launch.limit = std::chrono::seconds(60);
  return launch;
}

}  // namespace dirweave::test
