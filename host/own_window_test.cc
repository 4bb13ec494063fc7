// Tests of the rule of the wait for a key in a window of the program's own.

#include "host/own_window.h"

#include <gtest/gtest.h>

namespace dirweave {
namespace {

struct SessionCase {
  const char* what;
  ConsoleSession session;
  bool waits;
};

class OwnWindowTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(OwnWindowTest, WaitsOnlyInASeenConsoleOfItsOwn) {
  EXPECT_EQ(WaitsForKeyAtEnd(GetParam().session), GetParam().waits);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, OwnWindowTest,
    ::testing::Values(SessionCase{"StartedAlone", {1, false, false, true}, true},
                      SessionCase{"FromAShell", {2, false, false, true}, false},
                      SessionCase{"FromAShellAndItsParent", {3, false, false, true}, false},
                      SessionCase{"InputRedirected", {1, true, false, true}, false},
                      SessionCase{"OutputRedirected", {1, false, true, true}, false},
                      SessionCase{"HiddenOrOnAUnixTerminal", {1, false, false, false}, false},
                      SessionCase{"NoConsoleToCount", {0, false, false, true}, false}),
    [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace dirweave
