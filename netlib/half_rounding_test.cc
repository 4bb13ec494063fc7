/*
 * Checks the rounding of n / 2 against a table of pairs, with odd and even n on both sides of
 * zero.
 */
#include "netlib/half_rounding.h"

#include <gtest/gtest.h>

#include "testing/case_name.h"

namespace dirweave {
namespace {

struct HalfCase {
  int n;
  int rounded;
};

class HalfRoundedToEvenTest : public testing::TestWithParam<HalfCase> {};

TEST_P(HalfRoundedToEvenTest, RoundsExactHalvesToTheEvenNeighbour) {
  EXPECT_EQ(HalfRoundedToEven(GetParam().n), GetParam().rounded) << "n = " << GetParam().n;
}

// For -1 the lower neighbour is -1, which is odd, so -1 + 1 = 0 is taken; for -3 it is -2, already
// even, and stays.
INSTANTIATE_TEST_SUITE_P(Halves, HalfRoundedToEvenTest,
                         testing::Values(HalfCase{13, 6}, HalfCase{31, 16}, HalfCase{81, 40},
                                         HalfCase{5, 2}, HalfCase{7, 4}, HalfCase{1, 0},
                                         HalfCase{0, 0}, HalfCase{2, 1}, HalfCase{80, 40},
                                         HalfCase{-1, 0}, HalfCase{-2, -1}, HalfCase{-3, -2},
                                         HalfCase{-5, -2}),
                         test::NamedBy([](const HalfCase& c) { return std::to_string(c.n); }));

}  // namespace
}  // namespace dirweave
