// Tests of the rule for a file request that a control event cancelled.

#include "win/cancelled_request.h"

#include <gtest/gtest.h>

#include <optional>

#include "errors/testing/stop_after_asks.h"
#include "win/windows_api.h"

namespace dirweave {
namespace {

struct CancelCase {
  DWORD error;
  StopCause pending;
  std::optional<StopCause> stop;  ///< the ProgramStop thrown, if any
  bool madeAgain;
};

class CancelledRequestTest : public ::testing::TestWithParam<CancelCase> {};

TEST_P(CancelledRequestTest, IsTheStopOrMadeAgainNeverAnErrorNumber) {
  const CancelCase& c = GetParam();
  test::StopAfterAsks<> stops;
  stops.cause = c.pending;
  std::optional<StopCause> thrown;
  bool madeAgain = false;
  try {
    madeAgain = CancelledByEvent(c.error, stops);
  } catch (const ProgramStop& stop) {
    thrown = stop.cause;
  }
  EXPECT_EQ(thrown, c.stop);
  EXPECT_EQ(madeAgain, c.madeAgain);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, CancelledRequestTest,
    ::testing::Values(CancelCase{ERROR_OPERATION_ABORTED, StopCause::kBreakKey,
                                 StopCause::kBreakKey, false},
                      CancelCase{ERROR_OPERATION_ABORTED, StopCause::kStopRequest,
                                 StopCause::kStopRequest, false},
                      CancelCase{ERROR_OPERATION_ABORTED, StopCause::kNone, std::nullopt, true},
                      // Another failure stays that failure, stop or not.
                      CancelCase{ERROR_DISK_FULL, StopCause::kBreakKey, std::nullopt, false},
                      CancelCase{ERROR_IO_DEVICE, StopCause::kNone, std::nullopt, false}));

}  // namespace
}  // namespace dirweave
