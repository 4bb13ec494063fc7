// The slack after the texts a SlackBuffer holds, and the copies that use it.
#include "convert/slack_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace dirweave {
namespace {

/// `text` copied by SlackText::CopyTo into a page of junk, cut at the end CopyTo returns.
std::string Copied(const SlackText& text) {
  std::string page(text.size() + SlackText::kSlack, '#');
  const char* const end = text.CopyTo(page.data());
  return page.substr(0, static_cast<std::size_t>(end - page.data()));
}

TEST(SlackBuffer, ATextAtTheVeryEndOfItsCapacityIsCopiedWholeWithItsSlack) {
  // Every length around the two moves of 32 bytes, each text ending at the buffer's last byte,
  // so that the moves read the slack itself (an address checker stops at any byte beyond).
  for (std::size_t length = 0; length <= 2 * SlackText::kSlack; ++length) {
    std::string bytes;
    for (std::size_t at = 0; at < length; ++at) bytes += static_cast<char>('a' + at % 26);
    SlackBuffer buffer(length);
    buffer.Append(bytes.data(), bytes.size());
    ASSERT_EQ(buffer.capacity(), length);
    const SlackText text = buffer.Text();
    EXPECT_TRUE(text.HasSlack());
    EXPECT_EQ(text, bytes);
    EXPECT_EQ(Copied(text), bytes) << length;
    EXPECT_EQ(Copied(text.From(length / 2)), bytes.substr(length / 2)) << length;
  }
}

TEST(SlackBuffer, GrowsAndKeepsWhatItHeld) {
  SlackBuffer buffer;
  std::string expected;
  for (int round = 0; round < 40; ++round) {
    const std::string piece(static_cast<std::size_t>(round), static_cast<char>('A' + round % 26));
    buffer.Append(piece.data(), piece.size());
    expected += piece;
  }
  EXPECT_EQ(buffer.Text(), expected);
  EXPECT_GE(buffer.capacity(), expected.size());
  buffer.clear();
  EXPECT_TRUE(buffer.Text().empty());
  buffer.Append("xyz", 3);
  EXPECT_EQ(buffer.Text(), "xyz");
}

TEST(SlackText, APlainViewHasNoSlackAndIsCopiedByItsOwnBytesAlone) {
  const std::string bytes(40, 'q');
  const SlackText text(bytes);
  EXPECT_FALSE(text.HasSlack());
  EXPECT_FALSE(text.From(3).HasSlack());
  EXPECT_EQ(Copied(text), bytes);
  // A field past the end of its text is the empty text at that end.
  EXPECT_TRUE(text.From(99).empty());
  EXPECT_EQ(text.From(99).data(), bytes.data() + bytes.size());
}

}  // namespace
}  // namespace dirweave
