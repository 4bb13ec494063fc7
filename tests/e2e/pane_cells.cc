#include "tests/e2e/pane_cells.h"

#include <cstddef>
#include <string_view>

#include "host/testing/sgr_pen.h"

namespace dirweave::e2e {

namespace {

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
  test::SgrPen pen;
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
        test::ApplySgr(std::string_view(capture).substr(i + 2, end - i - 2), pen);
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
