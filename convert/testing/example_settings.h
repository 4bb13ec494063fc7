// The answers of the example run, for the tests and the benchmark.
#pragma once

#include <string>
#include <vector>

#include "convert/conversion_settings.h"

namespace dirweave::test {

/// The answers of the example run: title "Upload area", background paper.gif, border 1, file
/// reference files/, back link "Main page" to index.htm, version 1.0S.
inline ConversionSettings ExampleSettings(const std::string& inputFileName,
                                          const std::string& outputFileName) {
  ConversionSettings settings;
  settings.inputFileName = inputFileName;
  settings.pageTitle = "Upload area";
  settings.backgroundPicture = "paper.gif";
  settings.tableBorder = "1";
  settings.outputFileName = outputFileName;
  settings.fileReference = "files/";
  settings.backName = "Main page";
  settings.backReference = "index.htm";
  settings.versionText = kVersionText;
  return settings;
}

/// The eight answers that give `settings`, as typed on the form, in the form's order.
inline std::vector<std::string> FormAnswers(const ConversionSettings& settings) {
  return {settings.inputFileName, settings.pageTitle,      settings.backgroundPicture,
          settings.tableBorder,   settings.outputFileName, settings.fileReference,
          settings.backName,      settings.backReference};
}

/// The eight answers that give `settings` as redirected input gives them, each ended by CR LF.
inline std::string AnswerInput(const ConversionSettings& settings) {
  std::string input;
  for (const std::string& answer : FormAnswers(settings)) input += answer + "\r\n";
  return input;
}

}  // namespace dirweave::test
