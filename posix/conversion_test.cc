// The conversion as a run does it, on real files in a temporary directory.

#include "convert/conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "convert/file_system.h"
#include "convert/testing/fixed_clock.h"
#include "errors/run_error.h"
#include "posix/posix_file_system.h"
#include "posix/testing/temp_directory.h"

namespace dirweave {
namespace {

using test::ReadWholeFile;
using test::TempDirectory;
using test::WriteWholeFile;

/// Real files, with a hook run when the listing is opened a second time: after the count pass.
class PassHookFileSystem : public FileSystem {
 public:
  std::function<void()> betweenPasses;

  std::unique_ptr<ReadableFile> OpenForReading(const std::string& name) override {
    if (++readOpens_ == 2) betweenPasses();
    return real_.OpenForReading(name);
  }
  std::unique_ptr<WritableFile> CreateForWriting(const std::string& name,
                                                 const std::string& keepIntact) override {
    return real_.CreateForWriting(name, keepIntact);
  }

 private:
  PosixFileSystem real_;
  int readOpens_ = 0;
};

class ConversionTest : public ::testing::Test {
 protected:
  ConversionTest() {
    settings_.inputFileName = dir_.Path("files.lst");
    settings_.outputFileName = dir_.Path("files.htm");
    settings_.pageTitle = "Files";
    settings_.backgroundPicture = "bg.gif";
    settings_.tableBorder = "0";
    settings_.fileReference = "dl/";
    settings_.backName = "Home";
    settings_.backReference = "index.htm";
    settings_.versionText = kVersionText;
  }

  /// Runs the conversion as a run does and returns the number of the first error, 0 for none;
  /// `betweenPasses` runs after the count pass. Every file is closed afterwards.
  int Convert(const std::function<void()>& betweenPasses = [] {}) {
    files_.betweenPasses = betweenPasses;
    test::FixedClock clock;
    Conversion conversion(files_, clock);
    int number = 0;
    try {
      conversion.Run(settings_);
    } catch (const RunError& error) {
      number = error.number();
    }
    conversion.End();
    return number;
  }

  std::string Page() const { return ReadWholeFile(settings_.outputFileName); }

  static std::size_t Occurrences(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + 1)) {
      ++count;
    }
    return count;
  }

  TempDirectory dir_;
  PassHookFileSystem files_;
  ConversionSettings settings_;
};

/// The listing line of entry `number`, with a continuation line after every third entry.
std::string ListingLines(int entries) {
  std::string listing;
  for (int number = 0; number < entries; ++number) {
    char line[80];
    std::snprintf(line, sizeof line, "FILE%04d.ZIP %8d  01-02-24 Entry %d\r\n", number,
                  number * 100, number);
    listing += line;
    if (number % 3 == 0) listing += "                                 | more of it\r\n";
  }
  return listing;
}

TEST_F(ConversionTest, AMissingListingLeavesThePageWithTheNineHeadLines) {
  EXPECT_EQ(Convert(), 53);
  const std::string page = Page();
  EXPECT_EQ(Occurrences(page, "\r\n"), 9u);
  EXPECT_EQ(page.substr(page.size() - 2), "\r\n");
  // The ninth line is the empty first row.
  EXPECT_EQ(page.rfind("<TR><TD ALIGN=LEFT VALIGN=TOP></TD>"),
            page.rfind("\r\n", page.size() - 3) + 2);
}

TEST_F(ConversionTest, ConvertsEveryLineOfSeveralHundred) {
  WriteWholeFile(settings_.inputFileName, ListingLines(600));
  EXPECT_EQ(Convert(), 0);
  const std::string page = Page();
  EXPECT_EQ(Occurrences(page, "<TR>"), 2u + 600u);
  EXPECT_EQ(Occurrences(page, " | more of it"), 200u);
  EXPECT_NE(page.find("<a href=\"dl/file0000.zip\">file0000.zip</TD>"), std::string::npos);
  EXPECT_NE(page.find("<a href=\"dl/file0599.zip\">file0599.zip</TD><TD ALIGN=RIGHT VALIGN=TOP>"
                      "   59900</TD><TD ALIGN=MIDDLE VALIGN=TOP>01-02-24</TD><TD>Entry 599"
                      "</TABLE></CENTER>"),
            std::string::npos);
  EXPECT_EQ(Occurrences(page, "\r\n"), 10u);
  EXPECT_EQ(page.substr(page.size() - 31), "<div align=center><p></p></div>");
}

TEST_F(ConversionTest, AListingThatLosesLinesBetweenThePassesKeepsTheRowsWrittenBefore) {
  WriteWholeFile(settings_.inputFileName, ListingLines(10));
  EXPECT_EQ(Convert([&] { WriteWholeFile(settings_.inputFileName, ListingLines(4)); }), 62);
  const std::string page = Page();
  EXPECT_EQ(Occurrences(page, "<TR>"), 2u + 4u);
  const std::string lastWritten = "<TD>Entry 3 | more of it";
  EXPECT_EQ(page.substr(page.size() - lastWritten.size()), lastWritten);
}

TEST_F(ConversionTest, AnEmptyListingGivesTheWholePageWithoutRows) {
  WriteWholeFile(settings_.inputFileName, "");
  EXPECT_EQ(Convert(), 0);
  const std::string page = Page();
  EXPECT_EQ(Occurrences(page, "<TR>"), 2u);
  EXPECT_NE(page.find("</TD></TR>\r\n</TABLE></CENTER><p>"), std::string::npos);
}

TEST_F(ConversionTest, ThePageCannotBeTheListing) {
  const std::string listing = ListingLines(3);
  WriteWholeFile(settings_.inputFileName, listing);
  settings_.outputFileName = settings_.inputFileName;
  EXPECT_EQ(Convert(), 75);
  EXPECT_EQ(ReadWholeFile(settings_.inputFileName), listing);
}

TEST_F(ConversionTest, APageOnAFullDiskIs61) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  WriteWholeFile(settings_.inputFileName, ListingLines(3));
  settings_.outputFileName = "/dev/full";
  EXPECT_EQ(Convert(), 61);
}

TEST_F(ConversionTest, AMissingDirectoryForThePageIs76AndCreatesNothing) {
  WriteWholeFile(settings_.inputFileName, ListingLines(3));
  settings_.outputFileName = dir_.Path("missing/files.htm");
  EXPECT_EQ(Convert(), 76);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("missing")));
}

}  // namespace
}  // namespace dirweave
