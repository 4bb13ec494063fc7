// Tests of the name checks and of the UTF-16 names.

#include "win/wide_names.h"

#include <gtest/gtest.h>

#include <string>

#include "errors/error_numbers.h"
#include "errors/testing/error_of.h"

namespace dirweave {
namespace {

using test::ErrorOf;

struct NameCase {
  std::string name;
  int error;  ///< 0: accepted
};

class CheckWindowsFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(CheckWindowsFileNameTest, AcceptsOrRefuses) {
  const NameCase& c = GetParam();
  EXPECT_EQ(ErrorOf([&] { CheckWindowsFileName(c.name); }), c.error) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Names, CheckWindowsFileNameTest,
                         testing::Values(NameCase{"", error_number::kBadFileNameOrNumber},
                                         NameCase{"uploads.lst", 0},
                                         NameCase{"C:\\board\\files.lst", 0},
                                         NameCase{"c:files.lst", 0}, NameCase{"..\\up/down.lst", 0},
                                         NameCase{"a very long listing name.lst", 0},
                                         NameCase{"NUL", 0}, NameCase{"caf\x82.lst", 0},
                                         NameCase{"*.lst", error_number::kMalformedName},
                                         NameCase{"file?.lst", error_number::kMalformedName},
                                         NameCase{"say\"hi\".lst", error_number::kMalformedName},
                                         NameCase{"a<b", error_number::kMalformedName},
                                         NameCase{"a>b", error_number::kMalformedName},
                                         NameCase{"a|b", error_number::kMalformedName},
                                         NameCase{"tab\there", error_number::kMalformedName},
                                         NameCase{"C:\\dir:stream", error_number::kMalformedName},
                                         NameCase{"1:file", error_number::kMalformedName},
                                         NameCase{"COM1:", error_number::kMalformedName}));

// Verbatim names: \\?\ and an absolute name on a drive or a share, checked after the prefix.
INSTANTIATE_TEST_SUITE_P(
    VerbatimNames, CheckWindowsFileNameTest,
    testing::Values(NameCase{"\\\\?\\C:\\board\\files.lst", 0}, NameCase{"\\\\?\\c:\\files.lst", 0},
                    NameCase{"\\\\?\\UNC\\server\\share\\files.lst", 0},
                    NameCase{"\\\\?\\unc\\server\\share", 0},
                    NameCase{"\\\\?\\C:\\Caf\x82 page.htm.", 0},
                    NameCase{"\\\\?\\", error_number::kMalformedName},
                    NameCase{"\\\\?\\C:", error_number::kMalformedName},
                    NameCase{"\\\\?\\C:files.lst", error_number::kMalformedName},
                    NameCase{"\\\\?\\files.lst", error_number::kMalformedName},
                    NameCase{"\\\\?\\Volume{1}\\files.lst", error_number::kMalformedName},
                    NameCase{"\\\\?\\UNC\\server", error_number::kMalformedName},
                    NameCase{"\\\\?\\UNC\\server\\", error_number::kMalformedName},
                    NameCase{"\\\\?\\UNC\\\\share\\files.lst", error_number::kMalformedName},
                    NameCase{"\\\\?\\C:\\board/files.lst", error_number::kMalformedName},
                    NameCase{"\\\\?\\C:\\board\\..\\files.lst", error_number::kMalformedName},
                    NameCase{"\\\\?\\C:\\.\\files.lst", error_number::kMalformedName},
                    NameCase{"\\\\?\\C:\\board\\..", error_number::kMalformedName},
                    NameCase{"\\\\?\\C:\\*.lst", error_number::kMalformedName},
                    NameCase{"\\\\?\\C:\\a?b", error_number::kMalformedName},
                    NameCase{"\\\\?\\C:\\dir:stream", error_number::kMalformedName},
                    NameCase{"\\\\?\\C:\\tab\there", error_number::kMalformedName},
                    NameCase{"//?/C:/files.lst", error_number::kMalformedName},
                    NameCase{"C:\\board\\\\?\\files.lst", error_number::kMalformedName}));

TEST(WideFileNameTest, TurnsCodePage437IntoUtf16WithoutCuttingIt) {
  // 130 is é, 201 the double frame corner, 148 ö; ASCII stays as it is.
  EXPECT_EQ(WideFileName("Caf\x82 \xc9\x94 long name.listing"),
            L"Caf\u00e9 \u2554\u00f6 long name.listing");
  EXPECT_EQ(WideFileName("C:\\a/b"), L"C:\\a/b");
}

TEST(DriveRootOfTest, NamesTheDriveOfADriveLetterOnly) {
  EXPECT_EQ(DriveRootOf("q:\\x.lst"), L"q:\\");
  EXPECT_EQ(DriveRootOf("Q:x.lst"), L"Q:\\");
  EXPECT_EQ(DriveRootOf("x.lst"), L"");
  EXPECT_EQ(DriveRootOf("\\\\server\\share"), L"");
  EXPECT_EQ(DriveRootOf("\\\\?\\q:\\x.lst"), L"q:\\");
  EXPECT_EQ(DriveRootOf("\\\\?\\UNC\\server\\share\\x.lst"), L"");
}

}  // namespace
}  // namespace dirweave
