#pragma once

#include <string>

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

}  // namespace dirweave::test
