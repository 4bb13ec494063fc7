// The generated listing keeps every field in its columns.
#include "bench/bench_listing.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/listing_line.h"
#include "posix/testing/temp_directory.h"

namespace dirweave::bench {
namespace {

using test::ReadWholeFile;
using test::TempDirectory;

TEST(BenchListing, EveryEntryLineKeepsItsFieldsInTheirColumns) {
  // Large enough for more than 10,000 entries, so that names with five digits come up.
  TempDirectory dir;
  const std::string path = dir.Path("bench.lst");
  WriteBenchListing(path, 2'000'000);
  const std::string listing = ReadWholeFile(path);
  std::size_t entries = 0;
  for (std::size_t begin = 0; begin < listing.size();) {
    const std::size_t end = listing.find("\r\n", begin);
    ASSERT_NE(end, std::string::npos) << "a line without CR LF at byte " << begin;
    const std::string_view text(listing.data() + begin, end - begin);
    begin = end + 2;
    const ListingLine line = ParseListingLine(text);
    if (!line.isEntry) continue;
    ++entries;
    // Columns 13, 22-23 and 32 separate the fields; the name ends in .zip, the size is a
    // number right-aligned in its eight columns and the date is MM-DD-YY.
    ASSERT_EQ(text.substr(12, 1), " ") << text;
    ASSERT_EQ(text.substr(21, 2), "  ") << text;
    ASSERT_EQ(text.substr(31, 1), " ") << text;
    ASSERT_EQ(line.name.View().substr(line.name.size() - 4), ".zip") << text;
    ASSERT_EQ(line.size.find_first_not_of(" 0123456789"), std::string_view::npos) << text;
    ASSERT_NE(line.size.back(), ' ') << text;
    ASSERT_EQ(line.date.size(), 8u) << text;
    ASSERT_EQ(line.date[2], '-') << text;
    ASSERT_EQ(line.date[5], '-') << text;
  }
  EXPECT_GT(entries, 10'000u);
}

}  // namespace
}  // namespace dirweave::bench
