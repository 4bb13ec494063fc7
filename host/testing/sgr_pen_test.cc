#include "host/testing/sgr_pen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/case_name.h"

namespace dirweave::test {
namespace {

/// One sequence's parameters applied to a pen that is red on blue and blinking.
struct SgrCase {
  const char* parameters;
  SgrPen after;
  std::vector<int> unknown;
};

constexpr SgrPen kStart{1, 4, true};

class SgrPenTest : public ::testing::TestWithParam<SgrCase> {};

TEST_P(SgrPenTest, SetsThePenAndNamesWhatItDoesNotKnow) {
  SgrPen pen = kStart;
  EXPECT_EQ(ApplySgr(GetParam().parameters, pen), GetParam().unknown);
  EXPECT_EQ(pen, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Sequences, SgrPenTest,
                         ::testing::Values(SgrCase{"", SgrPen{}, {}}, SgrCase{"0", SgrPen{}, {}},
                                           SgrCase{";33", SgrPen{3, -1, false}, {}},
                                           SgrCase{"0;33;44", SgrPen{3, 4, false}, {}},
                                           SgrCase{"25;97;47", SgrPen{15, 7, false}, {}},
                                           SgrCase{"0;5;30;107", SgrPen{0, 15, true}, {}},
                                           SgrCase{"39;49", SgrPen{-1, -1, true}, {}},
                                           SgrCase{"38;5;11;48;5;200", SgrPen{11, 200, true}, {}},
                                           SgrCase{"1;32;7", SgrPen{2, 4, true}, {1, 7}},
                                           SgrCase{"38;2;1", SgrPen{1, 4, true}, {38, 2, 1}}),
                         [](const auto& tested) {
                           return CaseName(tested.index, tested.param.parameters);
                         });

}  // namespace
}  // namespace dirweave::test
