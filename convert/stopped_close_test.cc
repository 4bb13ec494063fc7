// The owners of an open file end quietly when its write and close throw a stop.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "convert/conversion.h"
#include "convert/file_system.h"
#include "convert/html_page_writer.h"
#include "convert/listing_reader.h"
#include "convert/page_buffer.h"
#include "convert/testing/example_settings.h"
#include "convert/testing/fixed_clock.h"
#include "errors/program_stop.h"
#include "testing/case_name.h"

namespace dirweave {
namespace {

/// Files whose every read, write and close throws ProgramStop, as on a full pipe while a stop
/// is pending; counts the closes asked for.
class StoppingFileSystem : public FileSystem {
 public:
  int closes = 0;

  std::unique_ptr<ReadableFile> OpenForReading(const std::string&) override {
    return std::make_unique<Reader>(*this);
  }
  std::unique_ptr<WritableFile> CreateForWriting(const std::string&, const std::string&) override {
    return std::make_unique<Writer>(*this);
  }

 private:
  struct Reader : ReadableFile {
    explicit Reader(StoppingFileSystem& owner) : files(owner) {}
    std::size_t Read(char*, std::size_t) override { throw ProgramStop{}; }
    void Close() override {
      ++files.closes;
      throw ProgramStop{};
    }
    StoppingFileSystem& files;
  };
  struct Writer : WritableFile {
    explicit Writer(StoppingFileSystem& owner) : files(owner) {}
    void Write(const char*, std::size_t) override { throw ProgramStop{}; }
    void Store() override { throw ProgramStop{}; }
    void Close() override {
      ++files.closes;
      throw ProgramStop{};
    }
    StoppingFileSystem& files;
  };
};

struct OwnerCase {
  std::string name;
  /// Opens a file through `files`, leaves bytes unwritten or the file open, and destroys the
  /// owner.
  std::function<void(StoppingFileSystem& files)> openAndDrop;
  int closes;  ///< the closes the owner asks for
};

class StoppedCloseTest : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(StoppedCloseTest, TheDestructorPassesOverTheStopAndAsksForTheClose) {
  StoppingFileSystem files;
  GetParam().openAndDrop(files);  // a destructor that let the stop out would end the process
  EXPECT_EQ(files.closes, GetParam().closes);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, StoppedCloseTest,
    ::testing::Values(OwnerCase{"PageBuffer",
                                [](StoppingFileSystem& files) {
                                  PageBuffer buffer(files.CreateForWriting("page.htm", ""));
                                  buffer.Append("unwritten");
                                },
                                1},
                      OwnerCase{"HtmlPageWriter",
                                [](StoppingFileSystem& files) {
                                  HtmlPageWriter writer(files);
                                  writer.OpenPage("page.htm", "list.lst");
                                  writer.WriteHead(test::ExampleSettings("list.lst", "page.htm"));
                                },
                                1},
                      OwnerCase{"ListingReader",
                                [](StoppingFileSystem& files) {
                                  ListingReader reader(files);
                                  reader.OpenListing("list.lst");
                                },
                                1},
                      OwnerCase{"Conversion",
                                [](StoppingFileSystem& files) {
                                  test::FixedClock clock;
                                  Conversion conversion(files, clock);
                                  EXPECT_THROW(
                                      conversion.Run(test::ExampleSettings("list.lst", "page.htm")),
                                      ProgramStop);
                                },
                                2}),
    test::NamedBy([](const OwnerCase& c) { return c.name; }));

}  // namespace
}  // namespace dirweave
