#include "tests/terminals/form_picture.h"

#include <algorithm>
#include <sstream>

namespace dirweave::terminals {

namespace {

enum class Shade { kBlue, kGrey, kBlack, kOther };

struct Rgb {
  int r;
  int g;
  int b;
};

// The palettes differ from terminal to terminal, so the colours are told apart by their kind:
// blue clearly ahead of red and green, grey light with its channels close, black dark.
Shade ShadeOf(Rgb c) {
  if (c.b > 100 && c.b >= c.r + 40 && c.b >= c.g + 20) return Shade::kBlue;
  const int high = std::max({c.r, c.g, c.b});
  const int low = std::min({c.r, c.g, c.b});
  if (low > 140 && high - low < 40) return Shade::kGrey;
  if (high < 70) return Shade::kBlack;
  return Shade::kOther;
}

const char* NameOf(Shade shade) {
  switch (shade) {
    case Shade::kBlue:
      return "blue";
    case Shade::kGrey:
      return "light grey";
    case Shade::kBlack:
      return "black";
    case Shade::kOther:
      break;
  }
  return "other";
}

/// The cell grid over a picture, from the area the blue rows 1-12 cover.
class Grid {
 public:
  Grid(const Picture& picture, int left, int top, double width, double height)
      : picture_(picture), left_(left), top_(top), width_(width), height_(height) {}

  /// The shade of pixel (x, y) of cell (row, column), x and y counted within the cell.
  Shade At(int row, int column, int x, int y) const {
    const int px = CellLeft(column) + x;
    const int py = CellTop(row) + y;
    if (px < 0 || py < 0 || px >= picture_.width || py >= picture_.height) return Shade::kOther;
    const std::size_t at =
        (static_cast<std::size_t>(py) * static_cast<std::size_t>(picture_.width) +
         static_cast<std::size_t>(px)) *
        3;
    return ShadeOf(Rgb{picture_.rgb[at], picture_.rgb[at + 1], picture_.rgb[at + 2]});
  }
  int CellWidth(int column) const { return CellLeft(column + 1) - CellLeft(column); }
  int CellHeight(int row) const { return CellTop(row + 1) - CellTop(row); }

  /// The share of the cell's pixels in `shade`.
  double Share(int row, int column, Shade shade) const {
    int count = 0;
    for (int y = 0; y < CellHeight(row); ++y) {
      for (int x = 0; x < CellWidth(column); ++x) count += At(row, column, x, y) == shade;
    }
    return static_cast<double>(count) / (CellHeight(row) * CellWidth(column));
  }

  /// Whether one pixel row (or column) of the cell is nearly all foreground: a line across.
  bool HasLine(int row, int column, bool horizontal) const {
    const int lines = horizontal ? CellHeight(row) : CellWidth(column);
    const int length = horizontal ? CellWidth(column) : CellHeight(row);
    for (int line = 0; line < lines; ++line) {
      int foreground = 0;
      for (int i = 0; i < length; ++i) {
        const Shade shade = horizontal ? At(row, column, i, line) : At(row, column, line, i);
        foreground += shade != Shade::kBlue;
      }
      if (foreground * 10 >= length * 8) return true;
    }
    return false;
  }

 private:
  int CellLeft(int column) const { return left_ + static_cast<int>((column - 1) * width_); }
  int CellTop(int row) const { return top_ + static_cast<int>((row - 1) * height_); }

  const Picture& picture_;
  int left_;
  int top_;
  double width_;
  double height_;
};

std::optional<Grid> FindGrid(const Picture& picture) {
  int left = picture.width, right = -1, top = picture.height, bottom = -1;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::size_t at =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
           static_cast<std::size_t>(x)) *
          3;
      if (ShadeOf(Rgb{picture.rgb[at], picture.rgb[at + 1], picture.rgb[at + 2]}) != Shade::kBlue) {
        continue;
      }
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  return Grid(picture, left, top, (right - left + 1) / 80.0, (bottom - top + 1) / 12.0);
}

void ExpectShade(std::ostringstream& faults, const Grid& grid, int row, int column, Shade shade,
                 double share) {
  if (grid.Share(row, column, shade) < share) {
    faults << "cell " << row << "," << column << " is not mostly " << NameOf(shade) << "; ";
  }
}

/// The cell's background: of blue, grey and black the shade most of its pixels have (its
/// glyph's pixels are of other colours).
void ExpectBackground(std::ostringstream& faults, const Grid& grid, int row, int column,
                      Shade shade) {
  for (Shade other : {Shade::kBlue, Shade::kGrey, Shade::kBlack}) {
    if (other != shade && grid.Share(row, column, other) >= grid.Share(row, column, shade)) {
      faults << "cell " << row << "," << column << " is not mostly " << NameOf(shade) << "; ";
      return;
    }
  }
}

void ExpectLine(std::ostringstream& faults, const Grid& grid, int row, int column,
                bool horizontal) {
  if (!grid.HasLine(row, column, horizontal)) {
    faults << "cell " << row << "," << column << " holds no "
           << (horizontal ? "horizontal" : "vertical") << " line; ";
  }
}

}  // namespace

std::optional<Picture> ReadPpm(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string magic;
  Picture picture;
  int maximum = 0;
  in >> magic >> picture.width >> picture.height >> maximum;
  if (magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0) {
    return std::nullopt;
  }
  in.get();
  const std::size_t size =
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3;
  picture.rgb.resize(size);
  in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(size));
  if (static_cast<std::size_t>(in.gcount()) != size) return std::nullopt;
  return picture;
}

std::string CheckFormPicture(const Picture& picture) {
  const std::optional<Grid> grid = FindGrid(picture);
  if (!grid) return "no blue area";
  std::ostringstream faults;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // The cursor waits in the first answer's first cell, in the terminal's own shape.
      const bool cursor = row == 4 && column == 30;
      if (row <= 12 && !cursor) ExpectBackground(faults, *grid, row, column, Shade::kBlue);
      if (row == 13) ExpectBackground(faults, *grid, row, column, Shade::kGrey);
      if (row >= 14) ExpectShade(faults, *grid, row, column, Shade::kBlack, 0.95);
    }
  }
  for (int column = 2; column <= 79; ++column) {
    for (int row : {1, 3, 12}) ExpectLine(faults, *grid, row, column, true);
  }
  for (int row : {2, 4, 5, 6, 7, 8, 9, 10, 11}) {
    for (int column : {1, 80}) ExpectLine(faults, *grid, row, column, false);
  }
  // The answer area right of the cursor holds nothing yet.
  for (int row = 4; row <= 11; ++row) {
    for (int column = 31; column <= 79; ++column) {
      ExpectShade(faults, *grid, row, column, Shade::kBlue, 0.95);
    }
  }
  return faults.str();
}

}  // namespace dirweave::terminals
