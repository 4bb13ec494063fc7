#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dirweave::terminals {

/// A screenshot: width x height pixels of red, green and blue.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

/// Reads a binary PPM (P6, maxval 255); nothing when the bytes are not one.
std::optional<Picture> ReadPpm(const std::string& bytes);

/// Checks a screenshot of the form as a terminal shows it, cell by cell: rows 1-12 blue (the
/// frame's lines in columns 1 and 80 and on rows 1, 3 and 12, the answer area blank), row 13
/// light grey, rows 14-25 black; the cursor's cell (row 4, column 30) may look as the terminal
/// likes. The cell grid is found from the blue area. Returns what is
/// wrong, empty when nothing is.
std::string CheckFormPicture(const Picture& picture);

}  // namespace dirweave::terminals
