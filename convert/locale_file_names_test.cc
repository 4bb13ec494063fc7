/*
 * Runs the name conversion against a file system in memory that holds a listing under its UTF-8
 * name, its typed bytes, both or neither. The contents read back tell which file was opened, and
 * the entries present after a create tell which name was used.
 */
#include "convert/locale_file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/testing/memory_file_system.h"
#include "errors/testing/error_of.h"

namespace dirweave {
namespace {

using test::MemoryFileSystem;

/// "Café.lst" as typed: é is 130 in code page 437.
const std::string kTypedListing = "Caf\x82.lst";
const std::string kUtf8Listing = "Caf\xC3\xA9.lst";

std::string ReadAll(FileSystem& files, const std::string& name) {
  const auto file = files.OpenForReading(name);
  // A single read is enough because the listings here are far shorter than 64 bytes; the resize
  // then cuts the string to the count that Read returned.
  std::string bytes(64, '\0');
  bytes.resize(file->Read(bytes.data(), bytes.size()));
  file->Close();
  return bytes;
}

TEST(LocaleFileNames, UnderUtf8TheListingIsTheFileOfTheUtf8Name) {
  MemoryFileSystem memory;
  memory.files[kUtf8Listing] = "utf-8 name";
  memory.files[kTypedListing] = "dos name";
  LocaleFileNames files(memory, true);
  EXPECT_EQ(ReadAll(files, kTypedListing), "utf-8 name");
}

TEST(LocaleFileNames, AListingWithoutAUtf8NameIsReadByItsTypedBytes) {
  MemoryFileSystem memory;
  memory.files[kTypedListing] = "dos name";
  LocaleFileNames files(memory, true);
  EXPECT_EQ(ReadAll(files, kTypedListing), "dos name");
}

TEST(LocaleFileNames, AListingOfNeitherNameIs53) {
  MemoryFileSystem memory;
  LocaleFileNames files(memory, true);
  // Both attempts fail here, first the converted name and then the typed bytes, and the caller
  // still sees one plain 53.
  EXPECT_EQ(test::ErrorOf([&] { files.OpenForReading(kTypedListing); }), 53);
}

TEST(LocaleFileNames, UnderUtf8ThePageGetsTheUtf8Name) {
  MemoryFileSystem memory;
  LocaleFileNames files(memory, true);
  files.CreateForWriting("R\x82sum\x82.htm", kTypedListing)->Close();
  EXPECT_EQ(memory.files.count("R\xC3\xA9sum\xC3\xA9.htm"), 1u);
  EXPECT_EQ(memory.files.count("R\x82sum\x82.htm"), 0u);
}

TEST(LocaleFileNames, ThePageIsNeverTheListingUnderItsUtf8Name) {
  MemoryFileSystem memory;
  memory.files[kUtf8Listing] = "listing";
  LocaleFileNames files(memory, true);
  // Both arguments convert to the UTF-8 name, which exists, so the create is refused with 75. If
  // only the first were converted, the two would differ and the listing would be emptied.
  EXPECT_EQ(test::ErrorOf([&] { files.CreateForWriting(kTypedListing, kTypedListing); }), 75);
  EXPECT_EQ(memory.files[kUtf8Listing], "listing");
}

TEST(LocaleFileNames, UnderOtherLocalesTheBytesAreTheName) {
  MemoryFileSystem memory;
  memory.files[kUtf8Listing] = "utf-8 name";
  memory.files[kTypedListing] = "dos name";
  LocaleFileNames files(memory, false);
  EXPECT_EQ(ReadAll(files, kTypedListing), "dos name");
  // Without UTF-8 names 0x82 must reach the file system as that one byte.
  files.CreateForWriting("R\x82sum\x82.htm", kTypedListing)->Close();
  EXPECT_EQ(memory.files.count("R\x82sum\x82.htm"), 1u);
}

TEST(LocaleFileNames, AsciiNamesAreUsedAsTheyAre) {
  MemoryFileSystem memory;
  memory.files["uploads.lst"] = "ascii";
  LocaleFileNames files(memory, true);
  EXPECT_EQ(ReadAll(files, "uploads.lst"), "ascii");
  EXPECT_EQ(test::ErrorOf([&] { files.OpenForReading("missing.lst"); }), 53);
}

}  // namespace
}  // namespace dirweave
