// The answers of one run and the version text.
#pragma once

#include <string>

namespace dirweave {

/// The one record of a run: the eight answers of the form and the version text.
/// Each answer is a byte string of at most 255 characters in code page 437.
struct ConversionSettings {
  std::string inputFileName;
  std::string pageTitle;
  std::string backgroundPicture;
  std::string tableBorder;
  std::string outputFileName;
  std::string fileReference;
  std::string backName;
  std::string backReference;
  std::string versionText;
};

/// The version shown on the form's title line and in the page's credit block.
inline constexpr char kVersionText[] = "1.0S";

}  // namespace dirweave
