// The page's output buffer: whole blocks, escaped texts and the failures of the file.
#include "convert/page_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/testing/memory_file_system.h"
#include "errors/run_error.h"
#include "errors/testing/error_of.h"
#include "errors/testing/stop_after_asks.h"
#include "testing/case_name.h"

namespace dirweave {
namespace {

using test::MemoryFileSystem;

constexpr char kPage[] = "page.htm";

int CloseError(PageBuffer& buffer) {
  return test::ErrorOf([&] { buffer.Close(); });
}

struct EscapeCase {
  std::string text;
  std::string written;
};

class AppendListingTextTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(AppendListingTextTest, WritesTheFourCharactersAsEntities) {
  MemoryFileSystem files;
  PageBuffer buffer(files.CreateForWriting(kPage, ""));
  buffer.AppendText(GetParam().text, PageTextRule::kListingText);
  buffer.Close();
  EXPECT_EQ(files.files[kPage], GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AppendListingTextTest,
    ::testing::Values(EscapeCase{"", ""}, EscapeCase{"plain text", "plain text"},
                      EscapeCase{"&", "&amp;"}, EscapeCase{"<b>", "&lt;b&gt;"},
                      EscapeCase{"say \"hi\"", "say &quot;hi&quot;"},
                      EscapeCase{"&&<<>>\"\"", "&amp;&amp;&lt;&lt;&gt;&gt;&quot;&quot;"},
                      EscapeCase{"'single' stays, &amp; is escaped again",
                                 "'single' stays, &amp;amp; is escaped again"},
                      EscapeCase{"\x80\xb3\xff\t\r\n", "&#199;&#9474;&#160;\t\r\n"}),
    test::NamedBy([](const EscapeCase& c) { return c.text; }));

TEST(PageBuffer, WritesNothingToTheFileBeforeABlockIsFull) {
  MemoryFileSystem files;
  PageBuffer buffer(files.CreateForWriting(kPage, ""));
  buffer.Append(std::string(PageBuffer::kCapacity - 1, 'a'));
  EXPECT_TRUE(files.writeBlocks.empty());
  buffer.Append("bc");
  EXPECT_EQ(files.writeBlocks, std::vector<std::size_t>{PageBuffer::kCapacity});
  buffer.Close();
  EXPECT_EQ(files.writeBlocks, (std::vector<std::size_t>{PageBuffer::kCapacity, 1}));
  EXPECT_EQ(files.files[kPage], std::string(PageBuffer::kCapacity - 1, 'a') + "bc");
  EXPECT_EQ(files.openFiles, 0);
}

TEST(PageBuffer, ATextLongerThanTheBufferGoesOutInWholeBlocks) {
  MemoryFileSystem files;
  PageBuffer buffer(files.CreateForWriting(kPage, ""));
  const std::string text(PageBuffer::kCapacity * 2 + 10, 'z');
  buffer.AppendText(text, PageTextRule::kListingText);
  buffer.Close();
  EXPECT_EQ(files.writeBlocks,
            (std::vector<std::size_t>{PageBuffer::kCapacity, PageBuffer::kCapacity, 10}));
  EXPECT_EQ(files.files[kPage], text);
}

TEST(PageBuffer, AFullDiskKeepsWhatFittedAndClosesTheFile) {
  MemoryFileSystem files;
  files.roomOnDisk = 100;
  PageBuffer buffer(files.CreateForWriting(kPage, ""));
  buffer.Append(std::string(150, 'x'));
  EXPECT_EQ(CloseError(buffer), 61);
  EXPECT_EQ(files.files[kPage], std::string(100, 'x'));
  EXPECT_EQ(files.openFiles, 0);
}

TEST(PageBuffer, AFailedBlockIsNotWrittenAgain) {
  MemoryFileSystem files;
  files.roomOnDisk = 10;
  PageBuffer buffer(files.CreateForWriting(kPage, ""));
  ASSERT_EQ(test::ErrorOf([&] { buffer.Append(std::string(PageBuffer::kCapacity, 'x')); }), 61)
      << "the full disk was not reported";
  files.roomOnDisk = PageBuffer::kCapacity * 2;  // room again: nothing may come twice
  EXPECT_EQ(CloseError(buffer), 0);
  EXPECT_EQ(files.files[kPage], std::string(10, 'x'));
}

struct StoreCase {
  std::string name;
  StopCause pending;  ///< when the page is closed
  int stores;         ///< asked of the file, and done
  StopCause thrown;
};

class PageBufferStoreTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(PageBufferStoreTest, WritesOutStoresAndClosesTheFile) {
  test::StopAfterAsks<> stops;
  MemoryFileSystem files;
  files.stops = &stops;
  PageBuffer buffer(files.CreateForWriting(kPage, ""));
  buffer.Append("the whole page");
  stops.cause = GetParam().pending;
  EXPECT_EQ(test::StopOf([&] { buffer.Close(); }), GetParam().thrown);
  EXPECT_EQ(files.stores, GetParam().stores);
  EXPECT_EQ(files.files[kPage], "the whole page") << "written out before the store";
  EXPECT_EQ(files.openFiles, 0) << "closed after the store, done or not";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, PageBufferStoreTest,
    ::testing::Values(StoreCase{"NoStop", StopCause::kNone, 1, StopCause::kNone},
                      StoreCase{"BreakKey", StopCause::kBreakKey, 1, StopCause::kNone},
                      StoreCase{"StopRequest", StopCause::kStopRequest, 0,
                                StopCause::kStopRequest}),
    test::NamedBy([](const StoreCase& c) { return c.name; }));

TEST(PageBuffer, DroppedUnclosedItClosesTheFileWithoutWriting) {
  MemoryFileSystem files;
  {
    PageBuffer buffer(files.CreateForWriting(kPage, ""));
    buffer.Append("lost");
  }
  EXPECT_EQ(files.openFiles, 0);
  EXPECT_EQ(files.files[kPage], "");
}

/// What a buffer of `capacity` bytes writes for `before` appended unchanged, then `text` by
/// `rule`; the file's blocks are checked to be whole buffers but the last.
std::string Written(std::size_t capacity, const std::string& before, const std::string& text,
                    PageTextRule rule) {
  MemoryFileSystem files;
  PageBuffer buffer(files.CreateForWriting(kPage, ""), capacity);
  buffer.Append(before);
  buffer.AppendText(text, rule);
  buffer.Close();
  for (std::size_t block = 0; block + 1 < files.writeBlocks.size(); ++block) {
    EXPECT_EQ(files.writeBlocks[block], capacity) << "block " << block;
  }
  return files.files[kPage];
}

TEST(PageBuffer, ReferencesThatMeetTheBufferEndAreWrittenWhole) {
  // Every place where an entity or a reference can meet the end of a small buffer: the text
  // starts at each offset before it, so each form is cut by the block boundary once.
  const std::string text =
      "a&b\x82"
      "c\xcd<\x10\"";
  const std::string expected = "a&amp;b&#233;c&#9552;&lt;&#9658;&quot;";
  for (std::size_t offset = 0; offset < 40; ++offset) {
    const std::string before(offset, '.');
    EXPECT_EQ(Written(32, before, text, PageTextRule::kListingText), before + expected)
        << "offset " << offset;
  }
}

TEST(PageBuffer, ReferencesAtTheEndOfAFullSizeBufferAreWrittenWhole) {
  const std::string before(PageBuffer::kCapacity - 3, '.');
  EXPECT_EQ(Written(PageBuffer::kCapacity, before, "\xcd\xcd&", PageTextRule::kListingText),
            before + "&#9552;&#9552;&amp;");
}

TEST(PageBuffer, ARoomLargerThanWhatIsLeftGoesOutInWholeBlocks) {
  // A room asked for beyond the buffer's end, even beyond its capacity, is written as Append
  // writes: the file still gets whole blocks, and every byte in order.
  MemoryFileSystem files;
  PageBuffer buffer(files.CreateForWriting(kPage, ""), 16);
  buffer.Append("0123456789");
  for (const std::size_t size : {4u, 30u, 5u}) {
    char* const room = buffer.Room(size + 8);
    buffer.Commit(PutPlain(room, std::string(size, static_cast<char>('a' + size % 26))));
  }
  buffer.Close();
  EXPECT_EQ(files.files[kPage],
            "0123456789" + std::string(4, 'e') + std::string(30, 'e') + std::string(5, 'f'));
  EXPECT_EQ(files.writeBlocks, (std::vector<std::size_t>{16, 16, 16, 1}));
}

TEST(PageBuffer, ATextOfAnEighthOfTheBufferAndMoreIsEscapedWhole) {
  std::string text;
  std::string expected;
  while (text.size() <= PageBuffer::kCapacity / 8) {
    text += "plain \x82&<";
    expected += "plain &#233;&amp;&lt;";
  }
  EXPECT_TRUE(Written(PageBuffer::kCapacity, "", text, PageTextRule::kListingText) == expected);
  std::string answer(100, '.');
  for (std::size_t at = 0; at < text.size(); at += 9) answer += "plain &#233;&<";
  EXPECT_TRUE(Written(PageBuffer::kCapacity, std::string(100, '.'), text, PageTextRule::kAnswer) ==
              answer);
}

}  // namespace
}  // namespace dirweave
