// Tests of file identities: the comparison by table, and the identities of real handles.

#include "win/file_identity.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "testing/case_name.h"
#include "win/handle.h"
#include "win/testing/temp_folder.h"
#include "win/wide_names.h"

namespace dirweave {
namespace {

using test::TempFolder;
using test::WriteWholeFile;

constexpr std::uint64_t kVolume = 0x5a00'0000'1234'abcd;

FileIdentity Wide(std::uint64_t low, std::uint64_t high, std::uint64_t volume = kVolume) {
  return FileIdentity{.volume = volume, .low = low, .high = high, .wide = true};
}

FileIdentity Narrow(std::uint64_t index, std::uint64_t volume = kVolume) {
  return FileIdentity{.volume = volume, .low = index};
}

struct IdentityCase {
  std::string name;
  std::optional<FileIdentity> a;
  std::optional<FileIdentity> b;
  bool same;
};

void PrintTo(const IdentityCase& c, std::ostream* out) { *out << c.name; }

class SameFileTest : public testing::TestWithParam<IdentityCase> {};

TEST_P(SameFileTest, TellsOneFileFromTwo) {
  const IdentityCase& c = GetParam();
  EXPECT_EQ(SameFile(c.a, c.b), c.same);
  EXPECT_EQ(SameFile(c.b, c.a), c.same) << "the other way round";
}

INSTANTIATE_TEST_SUITE_P(
    Table, SameFileTest,
    testing::Values(
        IdentityCase{"same 128 bit id", Wide(7, 0x0123'4567'89ab'cdef),
                     Wide(7, 0x0123'4567'89ab'cdef), true},
        IdentityCase{"same 128 bit id high half only", Wide(0, 1), Wide(0, 1), true},
        IdentityCase{"differ in high half only", Wide(7, 1), Wide(7, 2), false},
        IdentityCase{"differ in low half only", Wide(7, 1), Wide(8, 1), false},
        IdentityCase{"same id other volume", Wide(7, 1), Wide(7, 1, kVolume + 1), false},
        IdentityCase{"zero 128 bit ids", Wide(0, 0), Wide(0, 0), false},
        IdentityCase{"zero 64 bit indexes", Narrow(0), Narrow(0), false},
        IdentityCase{"zero ids on volume zero", Wide(0, 0, 0), Wide(0, 0, 0), false},
        IdentityCase{"same 64 bit index", Narrow(0x0000'0001'0000'0002),
                     Narrow(0x0000'0001'0000'0002), true},
        IdentityCase{"other 64 bit index", Narrow(2), Narrow(3), false},
        IdentityCase{"same 64 bit index on volume zero", Narrow(2, 0), Narrow(2, 0), true},
        IdentityCase{"128 bit beside 64 bit", Wide(2, 0), Narrow(2), false},
        IdentityCase{"one unknown", std::nullopt, Wide(2, 0), false},
        IdentityCase{"both unknown", std::nullopt, std::nullopt, false}),
    test::NamedBy([](const IdentityCase& c) { return c.name; }));

TEST(IdentityOfTest, GivesOneFileOneIdentityAndADeviceNone) {
  const TempFolder dir;
  WriteWholeFile(dir.Path("one.lst"), "one");
  WriteWholeFile(dir.Path("two.lst"), "two");
  const auto open = [&](const std::string& name) {
    return Handle(CreateFileW(WideFileName(name).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr));
  };
  const Handle one = open(dir.Path("one.lst"));
  const Handle again = open(dir.Path("ONE.LST"));
  const Handle two = open(dir.Path("two.lst"));
  const Handle device = open("NUL");
  ASSERT_TRUE(one.valid() && again.valid() && two.valid() && device.valid());
  const std::optional<FileIdentity> identity = IdentityOf(one.get());
  ASSERT_TRUE(identity.has_value());
  EXPECT_TRUE(identity->wide) << "the system gives the 128-bit id";
  EXPECT_TRUE(SameFile(identity, IdentityOf(again.get())));
  EXPECT_FALSE(SameFile(identity, IdentityOf(two.get())));
  EXPECT_FALSE(IdentityOf(device.get()).has_value());
}

}  // namespace
}  // namespace dirweave
