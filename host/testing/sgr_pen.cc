#include "host/testing/sgr_pen.h"

#include <cstddef>
#include <string>

namespace dirweave::test {

namespace {

/// The numbers of a parameter list, an empty one counting as 0.
std::vector<int> Numbers(std::string_view parameters) {
  std::vector<int> values;
  std::size_t start = 0;
  while (start < parameters.size()) {
    std::size_t end = parameters.find(';', start);
    if (end == std::string_view::npos) end = parameters.size();
    const std::string item(parameters.substr(start, end - start));
    values.push_back(item.empty() ? 0 : std::stoi(item));
    start = end + 1;
  }
  if (values.empty()) values.push_back(0);
  return values;
}

/// Applies one plain parameter; false when it is none of the known ones.
bool ApplyOne(int value, SgrPen& pen) {
  if (value == 0) {
    pen = SgrPen{};
  } else if (value == 5 || value == 25) {
    pen.blink = value == 5;
  } else if (value >= 30 && value <= 37) {
    pen.foreground = value - 30;
  } else if (value >= 90 && value <= 97) {
    pen.foreground = value - 90 + 8;
  } else if (value == 39) {
    pen.foreground = -1;
  } else if (value >= 40 && value <= 47) {
    pen.background = value - 40;
  } else if (value >= 100 && value <= 107) {
    pen.background = value - 100 + 8;
  } else if (value == 49) {
    pen.background = -1;
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::vector<int> ApplySgr(std::string_view parameters, SgrPen& pen) {
  const std::vector<int> values = Numbers(parameters);
  std::vector<int> unknown;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int value = values[i];
    if ((value == 38 || value == 48) && i + 2 < values.size() && values[i + 1] == 5) {
      (value == 38 ? pen.foreground : pen.background) = values[i + 2];
      i += 2;
    } else if (!ApplyOne(value, pen)) {
      unknown.push_back(value);
    }
  }
  return unknown;
}

}  // namespace dirweave::test
