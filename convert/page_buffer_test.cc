#include "convert/page_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/testing/memory_file_system.h"
#include "errors/run_error.h"
#include "errors/testing/error_of.h"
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

class AppendEscapedTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(AppendEscapedTest, WritesTheFourCharactersAsEntities) {
  MemoryFileSystem files;
  PageBuffer buffer(files.CreateForWriting(kPage, ""));
  buffer.AppendEscaped(GetParam().text);
  buffer.Close();
  EXPECT_EQ(files.files[kPage], GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AppendEscapedTest,
    ::testing::Values(EscapeCase{"", ""}, EscapeCase{"plain text", "plain text"},
                      EscapeCase{"&", "&amp;"}, EscapeCase{"<b>", "&lt;b&gt;"},
                      EscapeCase{"say \"hi\"", "say &quot;hi&quot;"},
                      EscapeCase{"&&<<>>\"\"", "&amp;&amp;&lt;&lt;&gt;&gt;&quot;&quot;"},
                      EscapeCase{"'single' stays, &amp; is escaped again",
                                 "'single' stays, &amp;amp; is escaped again"},
                      EscapeCase{"\x80\xb3\xff\t\r\n", "\x80\xb3\xff\t\r\n"}),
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
  buffer.AppendEscaped(text);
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

TEST(PageBuffer, DroppedUnclosedItClosesTheFileWithoutWriting) {
  MemoryFileSystem files;
  {
    PageBuffer buffer(files.CreateForWriting(kPage, ""));
    buffer.Append("lost");
  }
  EXPECT_EQ(files.openFiles, 0);
  EXPECT_EQ(files.files[kPage], "");
}

}  // namespace
}  // namespace dirweave
