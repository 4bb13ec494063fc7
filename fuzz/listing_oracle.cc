#include "fuzz/listing_oracle.h"

namespace dirweave::fuzz {

namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kNul = 0;
constexpr char kEndOfData = 26;

std::string_view Slice(std::string_view text, std::size_t column, std::size_t width) {
  if (text.size() < column) return {};
  return text.substr(column - 1, width);
}

}  // namespace

std::vector<std::string> ExpectedLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find(kEndOfData));
  std::vector<std::string> lines;
  std::size_t position = 0;
  while (position < bytes.size()) {
    std::string line;
    bool afterLf = false;
    while (position < bytes.size()) {
      const char byte = bytes[position++];
      if (byte == kCr && !afterLf) {
        if (position < bytes.size() && bytes[position] == kLf) ++position;
        break;
      }
      if (byte != kNul) line += byte;
      afterLf = byte == kLf;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

ListingLine ExpectedColumns(std::string_view text) {
  ListingLine line;
  for (char byte : Slice(text, 1, 12)) {
    line.name += (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte + ('a' - 'A')) : byte;
  }
  const std::size_t first = line.name.find_first_not_of(' ');
  if (first == std::string::npos) {
    line.name.clear();
  } else {
    line.name = line.name.substr(first, line.name.find_last_not_of(' ') - first + 1);
  }
  line.size = Slice(text, 14, 8);
  line.date = Slice(text, 24, 8);
  line.description = Slice(text, 33, std::string_view::npos);
  line.isEntry = !line.name.empty();
  return line;
}

std::string Escaped(std::string_view text) {
  std::string out;
  for (char byte : text) {
    switch (byte) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += byte;
    }
  }
  return out;
}

}  // namespace dirweave::fuzz
