// Tests of the device rule: by table on the names Windows 11 makes whole, and on this system.

#include "win/device_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "testing/case_name.h"
#include "win/testing/temp_folder.h"
#include "win/wide_names.h"

namespace dirweave {
namespace {

struct DeviceCase {
  std::string typed;      ///< the name as the operator types it, in the current folder C:\board
  std::wstring fullPath;  ///< what GetFullPathNameW of Windows 11 makes of it
  bool device;
};

void PrintTo(const DeviceCase& c, std::ostream* out) { *out << c.typed; }

class IsDevicePathTest : public testing::TestWithParam<DeviceCase> {};

TEST_P(IsDevicePathTest, FollowsTheSystemsFullPath) {
  EXPECT_EQ(IsDevicePath(GetParam().fullPath), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(
    Windows11, IsDevicePathTest,
    testing::Values(DeviceCase{"NUL", L"\\\\.\\NUL", true},
                    DeviceCase{"com1", L"\\\\.\\com1", true},
                    DeviceCase{"PRN", L"\\\\.\\PRN", true},
                    DeviceCase{"COM9", L"\\\\.\\COM9", true},
                    // The superscript digits one to three (U+00B9, U+00B2, U+00B3).
                    DeviceCase{"COM superscript 1", L"\\\\.\\COM\u00b9", true},
                    DeviceCase{"COM superscript 2", L"\\\\.\\COM\u00b2", true},
                    DeviceCase{"LPT superscript 3", L"\\\\.\\LPT\u00b3", true},
                    DeviceCase{"CONOUT$", L"\\\\.\\CONOUT$", true},
                    DeviceCase{"C:\\any\\folder\\nul", L"\\\\.\\nul", true},
                    DeviceCase{"\\\\.\\pipe\\listing", L"\\\\.\\pipe\\listing", true},
                    DeviceCase{"aux.lst", L"C:\\board\\aux.lst", false},
                    DeviceCase{"COM1.txt", L"C:\\board\\COM1.txt", false},
                    DeviceCase{".\\COM1", L"C:\\board\\COM1", false},
                    DeviceCase{"C:\\board\\con", L"C:\\board\\con", false},
                    DeviceCase{"\\\\?\\C:\\board\\NUL", L"\\\\?\\C:\\board\\NUL", false},
                    DeviceCase{"\\\\server\\share\\prn", L"\\\\server\\share\\prn", false},
                    DeviceCase{"uploads.lst", L"C:\\board\\uploads.lst", false},
                    DeviceCase{"empty", L"", false}),
    test::NamedBy([](const DeviceCase& c) { return c.typed; }));

TEST(NamesDeviceTest, AsksTheSystem) {
  const test::TempFolder dir;
  EXPECT_TRUE(NamesDevice("NUL"));
  EXPECT_TRUE(NamesDevice("\\\\.\\pipe\\listing"));
  EXPECT_TRUE(NamesDevice("//./pipe/listing"));
  EXPECT_FALSE(NamesDevice(dir.Path("uploads.lst")));
  EXPECT_FALSE(NamesDevice("uploads.lst"));
  // A verbatim name is never a device name: \\?\ takes the name as it is.
  EXPECT_FALSE(NamesDevice("\\\\?\\" + dir.Path("NUL")));
}

TEST(FullPathNameTest, MakesANameWholeHoweverLong) {
  // Longer than the first room the name is given (MAX_PATH characters).
  const std::string folder = "C:\\" + std::string(300, 'd');
  EXPECT_EQ(FullPathName(folder + "\\sub\\..\\page.htm"), WideFileName(folder + "\\page.htm"));
  EXPECT_EQ(FullPathName("\\\\?\\" + folder + "\\page.htm"),
            WideFileName("\\\\?\\" + folder + "\\page.htm"));
}

}  // namespace
}  // namespace dirweave
