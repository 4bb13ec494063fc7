#include "app/unexpected_failure.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace dirweave {
namespace {

TEST(UnexpectedFailure, ARunThatEndsGivesItsOwnStatusAndWritesNothing) {
  for (const int status : {0, 3, kUnexpectedFailureStatus}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunReportingUnexpectedFailures([status] { return status; }), status);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

TEST(UnexpectedFailure, AnEscapingExceptionIsOneLineAndStatus70) {
  struct Case {
    const char* what;
    std::function<int()> run;
    std::string line;
  };
  const Case cases[] = {
      {"a standard exception", []() -> int { throw std::runtime_error("no memory left"); },
       "dirweave: unexpected failure: no memory left\n"},
      {"any other exception", []() -> int { throw 5; }, "dirweave: unexpected failure\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunReportingUnexpectedFailures(c.run), 70) << c.what;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.what;
  }
}

}  // namespace
}  // namespace dirweave
