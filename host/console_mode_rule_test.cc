// Tests of the rule of the console's input modes.

#include "host/console_mode_rule.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace dirweave {
namespace {

using namespace console_mode;

struct ModeCase {
  std::uint32_t saved;
  ConsoleInputModes expected;
};

class InputModesTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(InputModesTest, FormConversionAndGivingBack) {
  EXPECT_EQ(InputModesFor(GetParam().saved), GetParam().expected);
}

constexpr std::uint32_t kCooked = 0x0007;  // processed, line and echo input
constexpr std::uint32_t kAutoPosition = 0x0100;
constexpr std::uint32_t kForm = kWindowInput | kExtendedFlags;

INSTANTIATE_TEST_SUITE_P(
    SavedModes, InputModesTest,
    ::testing::Values(
        // A new console as cmd has it: every flag shown, each given back as it was.
        ModeCase{kCooked | 0x10 | kInsert | kQuickEdit | kExtendedFlags | kAutoPosition,
                 {kForm | kInsert, kForm | kInsert | kProcessedInput,
                  kCooked | 0x10 | kInsert | kQuickEdit | kExtendedFlags | kAutoPosition}},
        // Shown and off: they stay off.
        ModeCase{kCooked | kExtendedFlags,
                 {kForm, kForm | kProcessedInput, kCooked | kExtendedFlags}},
        ModeCase{kCooked | kQuickEdit | kExtendedFlags,
                 {kForm, kForm | kProcessedInput, kCooked | kQuickEdit | kExtendedFlags}},
        // Hidden (no ENABLE_EXTENDED_FLAGS): given back shown and on, as a new console has them.
        ModeCase{kCooked,
                 {kForm | kInsert, kForm | kInsert | kProcessedInput,
                  kCooked | kInsert | kQuickEdit | kExtendedFlags}},
        ModeCase{0,
                 {kForm | kInsert, kForm | kInsert | kProcessedInput,
                  kInsert | kQuickEdit | kExtendedFlags}},
        // Bits without ENABLE_EXTENDED_FLAGS tell nothing.
        ModeCase{kCooked | kQuickEdit,
                 {kForm | kInsert, kForm | kInsert | kProcessedInput,
                  kCooked | kInsert | kQuickEdit | kExtendedFlags}}));

TEST(BellOutputModeTest, ProcessedOutputIsOnWhateverTheModeWas) {
  const std::uint32_t kWrap = 0x0002;
  const std::uint32_t kVirtualTerminal = 0x0004;
  EXPECT_EQ(BellOutputMode(0), kProcessedOutput);
  EXPECT_EQ(BellOutputMode(kWrap), kWrap | kProcessedOutput);
  EXPECT_EQ(BellOutputMode(kWrap | kVirtualTerminal), kWrap | kVirtualTerminal | kProcessedOutput);
  EXPECT_EQ(BellOutputMode(kProcessedOutput | kWrap), kProcessedOutput | kWrap);
}

}  // namespace
}  // namespace dirweave
