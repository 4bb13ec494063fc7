// Scanning bytes many at a time: the first of a set, and the maps of a block.
#include "convert/byte_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace dirweave {
namespace {

constexpr ByteQuad kLineBytes{0, 10, 13, 26};

std::ptrdiff_t FirstAt(const std::string& text, ByteQuad set) {
  return FindFirstOf(text.data(), text.data() + text.size(), set) - text.data();
}

TEST(FindFirstOf, FindsEachByteOfTheSetAtEveryPositionOfAWord) {
  for (const char wanted : {'\0', '\n', '\r', '\x1a'}) {
    for (std::size_t at = 0; at < 40; ++at) {
      std::string text(40, 'x');
      text[at] = wanted;
      EXPECT_EQ(FirstAt(text, kLineBytes), static_cast<std::ptrdiff_t>(at))
          << "byte " << int{wanted} << " at " << at;
    }
  }
}

TEST(FindFirstOf, ReturnsTheEarliestOfSeveralMatchesInOneWord) {
  // A match lowers the bytes above it in the word arithmetic; only the first may count.
  EXPECT_EQ(FirstAt(std::string("ab\r\0\ncdefgh", 11), kLineBytes), 2);
  EXPECT_EQ(FirstAt(std::string("\x01\x1a\x0e\x0b\r", 5), kLineBytes), 1);
}

TEST(FindFirstOf, IgnoresNeighbouringAndHighBytes) {
  // Bytes next to the wanted values and bytes 128-255 are not matches.
  const std::string text = "\x01\x09\x0b\x0c\x0e\x19\x1b\x80\x8d\x9a\xff\xfe\x8a\x81 plain";
  EXPECT_EQ(FirstAt(text, kLineBytes), static_cast<std::ptrdiff_t>(text.size()));
}

TEST(FindFirstOf, EmptyRangeGivesItsEnd) {
  const std::string text;
  EXPECT_EQ(FirstAt(text, kLineBytes), 0);
}

TEST(FindFirstOf, FindsTheEscapedCharacters) {
  const ByteQuad escaped{'&', '<', '>', '"'};
  EXPECT_EQ(FirstAt("plain text, then <b>", escaped), 17);
  EXPECT_EQ(FirstAt("Tom \"&\" Jerry", escaped), 4);
  EXPECT_EQ(FirstAt("nothing to escape here at all", escaped), 29);
}

TEST(FindFirstOf, FindsTheFirstOfTwoMatchesInRangesOfEveryLengthUpTo40) {
  // Covers whole blocks, whole words, the overlapping last block or word, and short ranges.
  for (std::size_t size = 1; size <= 40; ++size) {
    for (std::size_t first = 0; first < size; ++first) {
      std::string text(size, 'x');
      text[first] = '\r';
      for (std::size_t second = first + 1; second < size; ++second) text[second] = '\n';
      EXPECT_EQ(FirstAt(text, kLineBytes), static_cast<std::ptrdiff_t>(first))
          << "size " << size << " first " << first;
    }
  }
}

TEST(ByteMap, FindsEveryMappedByteInTurnAndNothingPastTheBlock) {
  std::string bytes(ByteMap::kSize, 'x');
  const std::vector<std::size_t> placed = {0, 1, 15, 16, 63, 64, 65, 200, 447, 448, 449};
  for (const std::size_t at : placed) bytes[at] = "\r\n\0\x1a\t\x1f"[at % 6];
  bytes[300] = ' ';  // neither the blank nor bytes from 128 on are control bytes
  bytes[301] = '\x80';
  bytes[302] = '\xff';
  bytes[500] = '\r';  // past the mapped part
  ByteMap map;
  map.Build(bytes.data(), 450);
  std::vector<std::size_t> found;
  for (std::size_t at = map.NextFrom(0); at < 450; at = map.NextFrom(at + 1)) found.push_back(at);
  EXPECT_EQ(found, placed);
  EXPECT_EQ(map.NextFrom(450), 450u);
  EXPECT_EQ(map.NextFrom(66), 200u);
}

TEST(ByteMap, AFullBlockAndAnEmptyOne) {
  std::string bytes(ByteMap::kSize, 'x');
  bytes[511] = '\n';
  ByteMap map;
  map.Build(bytes.data(), ByteMap::kSize);
  EXPECT_EQ(map.NextFrom(0), 511u);
  EXPECT_EQ(map.NextFrom(512), 512u);
  map.Build(bytes.data(), 0);
  EXPECT_EQ(map.NextFrom(0), 0u);
}

TEST(ByteMap, MapsTheBytesThePageChanges) {
  // Every byte value once, each in a block of plain text: the page changes 0-31, 127-255 and
  // & < > ", and no other byte.
  for (int value = 0; value < 256; ++value) {
    std::string bytes(ByteMap::kSize, 'x');
    const std::size_t at = static_cast<std::size_t>(value) * 7 % 500;
    bytes[at] = static_cast<char>(value);
    ByteMap map;
    map.Build(bytes.data(), ByteMap::kSize, MappedBytes::kPage);
    const bool changed =
        value < 32 || value >= 127 || value == '&' || value == '<' || value == '>' || value == '"';
    EXPECT_EQ(map.NextFrom(0), changed ? at : ByteMap::kSize) << "byte " << value;
  }
}

TEST(LowerAndMark16, LowersAToZAndMarksBlanksAndLinkMarksAtEveryPosition) {
  constexpr std::string_view kMarks = " #%?\\^`{|}";
  for (unsigned value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    const bool upper = value >= 'A' && value <= 'Z';
    const char lowerForm = upper ? static_cast<char>(value + 32) : byte;
    for (unsigned at = 0; at < 16; ++at) {
      char bytes[16];
      std::memset(bytes, 'x', sizeof bytes);
      bytes[at] = byte;
      char lowered[16];
      const NameBytes found = LowerAndMark16(bytes, lowered);
      EXPECT_EQ(lowered[at], lowerForm) << value << " at " << at;
      EXPECT_EQ(std::string_view(lowered, 16).find_first_not_of('x'),
                lowerForm == 'x' ? std::string_view::npos : at);
      EXPECT_EQ(found.blanks, value == ' ' ? 1u << at : 0u) << value << " at " << at;
      const bool mark = value != 0 && kMarks.find(byte) != std::string_view::npos;
      EXPECT_EQ(found.linkMarks, mark ? 1u << at : 0u) << value << " at " << at;
    }
  }
}

}  // namespace
}  // namespace dirweave
