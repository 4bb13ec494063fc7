// Reading the count of instructions from callgrind's report.
#include "bench/instruction_count.h"

#include <gtest/gtest.h>

namespace dirweave::bench {
namespace {

TEST(CollectedInstructions, ReadsTheCountOfCallgrindsReport) {
  EXPECT_EQ(CollectedInstructions("==41== Callgrind, a call-graph generating cache profiler\n"
                                  "==41== Events    : Ir\n==41== Collected : 40162791\n==41==\n"
                                  "==41== I   refs:      40,162,791\n"),
            40162791u);
}

TEST(CollectedInstructions, IsNothingWithoutACount) {
  EXPECT_EQ(CollectedInstructions(""), std::nullopt);
  EXPECT_EQ(CollectedInstructions("valgrind: command not found\n"), std::nullopt);
  // The label alone is not enough: without digits after it the result is empty, not zero.
  EXPECT_EQ(CollectedInstructions("==41== Collected : \n"), std::nullopt);
}

}  // namespace
}  // namespace dirweave::bench
