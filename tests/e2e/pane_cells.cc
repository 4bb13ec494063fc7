#include "tests/e2e/pane_cells.h"

#include <cstddef>
#include <sstream>

namespace dirweave::e2e {

namespace {

struct Pen {
  int foreground = -1;
  int background = -1;
  bool blink = false;
};

/// Applies the parameters of one SGR sequence, such as "33" or "38;5;11", to the pen.
void ApplySgr(const std::string& parameters, Pen& pen) {
  std::vector<int> values;
  std::stringstream stream(parameters);
  std::string item;
  while (std::getline(stream, item, ';')) values.push_back(item.empty() ? 0 : std::stoi(item));
  if (values.empty()) values.push_back(0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int v = values[i];
    if (v == 0) {
      pen = Pen{};
    } else if (v == 5) {
      pen.blink = true;
    } else if (v == 25) {
      pen.blink = false;
    } else if (v >= 30 && v <= 37) {
      pen.foreground = v - 30;
    } else if (v >= 90 && v <= 97) {
      pen.foreground = v - 90 + 8;
    } else if (v == 39) {
      pen.foreground = -1;
    } else if (v >= 40 && v <= 47) {
      pen.background = v - 40;
    } else if (v >= 100 && v <= 107) {
      pen.background = v - 100 + 8;
    } else if (v == 49) {
      pen.background = -1;
    } else if ((v == 38 || v == 48) && i + 2 < values.size() && values[i + 1] == 5) {
      (v == 38 ? pen.foreground : pen.background) = values[i + 2];
      i += 2;
    }
  }
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

PaneCells ParseCapture(const std::string& capture, int rows, int columns) {
  PaneCells cells(static_cast<std::size_t>(rows),
                  std::vector<PaneCell>(static_cast<std::size_t>(columns)));
  Pen pen;
  std::size_t row = 0;
  std::size_t column = 0;
  for (std::size_t i = 0; i < capture.size() && row < cells.size();) {
    const char c = capture[i];
    if (c == '\n') {
      ++row;
      column = 0;
      ++i;
    } else if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < capture.size() && !(capture[end] >= '@' && capture[end] <= '~')) ++end;
      if (end < capture.size() && capture[end] == 'm') {
        ApplySgr(capture.substr(i + 2, end - i - 2), pen);
      }
      i = end + 1;
    } else {
      const std::size_t length = Utf8Length(static_cast<unsigned char>(c));
      if (column < cells[row].size()) {
        cells[row][column] = PaneCell{.glyph = capture.substr(i, length),
                                      .foreground = pen.foreground,
                                      .background = pen.background,
                                      .blink = pen.blink,
                                      .captured = true};
      }
      ++column;
      i += length;
    }
  }
  return cells;
}

}  // namespace dirweave::e2e
