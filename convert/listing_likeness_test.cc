#include "convert/listing_likeness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "testing/case_name.h"

namespace dirweave {
namespace {

/// The start of a file holding `bytes`, read in requests of at most `largestRead` bytes.
std::optional<FileStart> StartOf(const std::string& bytes, std::size_t largestRead = 100) {
  std::size_t at = 0;
  return ReadFileStart(bytes.size(), [&](char* buffer, std::size_t size) {
    const std::size_t count = std::min({size, largestRead, bytes.size() - at});
    std::memcpy(buffer, bytes.data() + at, count);
    at += count;
    return std::optional<std::size_t>(count);
  });
}

/// `bytes` with the byte at `at` changed.
std::string ChangedAt(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 1);
  return bytes;
}

const std::string kListing = [] {
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += static_cast<char>('a' + i % 26);
  return bytes;
}();
const std::string kSmallListing = kListing.substr(0, 100);

struct LikenessCase {
  std::string name;
  std::string page;
  std::string listing;
  bool isTheListing;
};

class LooksLikeTheListingTest : public ::testing::TestWithParam<LikenessCase> {};

TEST_P(LooksLikeTheListingTest, TellsTheListingByItsSizeAndFirstBlock) {
  const std::optional<FileStart> page = StartOf(GetParam().page);
  const std::optional<FileStart> listing = StartOf(GetParam().listing);
  ASSERT_TRUE(page && listing);
  EXPECT_EQ(LooksLikeTheListing(*page, *listing), GetParam().isTheListing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LooksLikeTheListingTest,
    ::testing::Values(LikenessCase{"SameSizeAndFirstBlock", kListing, kListing, true},
                      LikenessCase{"DifferentBeyondTheFirstBlockOnly",
                                   ChangedAt(kListing, kComparedStart), kListing, true},
                      LikenessCase{"LastByteOfTheFirstBlockDiffers",
                                   ChangedAt(kListing, kComparedStart - 1), kListing, false},
                      LikenessCase{"FirstByteDiffers", ChangedAt(kListing, 0), kListing, false},
                      LikenessCase{"OneByteLonger", kListing + "a", kListing, false},
                      LikenessCase{"OneByteShorter", kListing.substr(0, kListing.size() - 1),
                                   kListing, false},
                      LikenessCase{"EmptyListingAndPage", "", "", false},
                      LikenessCase{"ShorterThanABlockAndSame", kSmallListing, kSmallListing, true},
                      LikenessCase{"ShorterThanABlockAndLastByteDiffers",
                                   ChangedAt(kSmallListing, 99), kSmallListing, false},
                      LikenessCase{"ExactlyOneBlock", kListing.substr(0, kComparedStart),
                                   kListing.substr(0, kComparedStart), true}),
    test::NamedBy([](const LikenessCase& c) { return c.name; }));

TEST(MayBeTheListing, OnlyANonEmptyListingOfTheSameSize) {
  EXPECT_TRUE(MayBeTheListing(1, 1));
  EXPECT_FALSE(MayBeTheListing(0, 0)) << "an empty listing has nothing to lose";
  EXPECT_FALSE(MayBeTheListing(2, 1));
  EXPECT_FALSE(MayBeTheListing(1, 2));
}

TEST(ReadFileStart, ReadsTheFirstBlockAloneInShortReads) {
  std::size_t at = 0;
  const std::optional<FileStart> start =
      ReadFileStart(kListing.size(), [&](char* buffer, std::size_t size) {
        const std::size_t count = std::min<std::size_t>(size, 7);
        std::memcpy(buffer, kListing.data() + at, count);
        at += count;
        return std::optional<std::size_t>(count);
      });
  ASSERT_TRUE(start);
  EXPECT_EQ(start->size, kListing.size());
  EXPECT_EQ(start->bytes, kListing.substr(0, kComparedStart));
  EXPECT_EQ(at, kComparedStart) << "nothing is read beyond the first block";
}

TEST(ReadFileStart, KeepsWhatAFileThatEndsEarlyHolds) {
  const std::optional<FileStart> start =
      ReadFileStart(300, [calls = 0](char* buffer, std::size_t) mutable {
        if (calls++ > 0) return std::optional<std::size_t>(0);
        std::memcpy(buffer, "abc", 3);
        return std::optional<std::size_t>(3);
      });
  ASSERT_TRUE(start);
  EXPECT_EQ(start->bytes, "abc");
}

TEST(ReadFileStart, AFailedReadGivesNothing) {
  EXPECT_FALSE(ReadFileStart(300, [](char*, std::size_t) { return std::optional<std::size_t>(); }));
}

}  // namespace
}  // namespace dirweave
