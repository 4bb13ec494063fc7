// Tests of the tries at a busy file, on a clock the test moves.

#include "win/busy_file_retry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "errors/testing/error_of.h"
#include "testing/case_name.h"
#include "win/testing/fake_retry_clock.h"
#include "win/windows_api.h"

namespace dirweave {
namespace {

using std::chrono::milliseconds;
using test::FakeRetryClock;
using test::StopOf;

/// A stop request the test sets.
struct TestStop : StopRequest {
  StopCause cause = StopCause::kNone;
  StopCause Pending() const override { return cause; }
};

struct RetryCase {
  std::string name;
  std::vector<std::uint32_t> errors;  ///< what the tries end with, in order; the last repeats
  milliseconds tryTime;               ///< how long each try takes
  std::uint32_t result;
  std::size_t tries;
};

void PrintTo(const RetryCase& c, std::ostream* out) { *out << c.name; }

class TryWhileBusyTest : public testing::TestWithParam<RetryCase> {};

TEST_P(TryWhileBusyTest, TriesAgainWhileBusyForTwoSeconds) {
  const RetryCase& c = GetParam();
  FakeRetryClock clock;
  const TestStop stop;
  std::size_t tries = 0;
  const std::uint32_t result = TryWhileBusy(
      [&] {
        clock.now += c.tryTime;
        return c.errors[std::min(tries++, c.errors.size() - 1)];
      },
      clock, stop);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(tries, c.tries);
  EXPECT_EQ(clock.pauses, static_cast<int>(c.tries) - 1) << "one pause between two tries";
}

constexpr std::uint32_t kSharing = ERROR_SHARING_VIOLATION;
constexpr std::uint32_t kLock = ERROR_LOCK_VIOLATION;
constexpr std::uint32_t kMapped = ERROR_USER_MAPPED_FILE;
constexpr std::uint32_t kDenied = ERROR_ACCESS_DENIED;
constexpr std::uint32_t kNotFound = ERROR_FILE_NOT_FOUND;
constexpr milliseconds kInstant{0};

/// Busy on the first `count` tries, then free.
std::vector<std::uint32_t> BusyThenFree(int count) {
  std::vector<std::uint32_t> errors(static_cast<std::size_t>(count), kSharing);
  errors.push_back(0);
  return errors;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TryWhileBusyTest,
    testing::Values(
        RetryCase{"free at once", {0}, kInstant, 0, 1},
        RetryCase{"sharing violation twice then free", {kSharing, kSharing, 0}, kInstant, 0, 3},
        RetryCase{"lock violation then free", {kLock, 0}, kInstant, 0, 2},
        RetryCase{"mapped section then free", {kMapped, 0}, kInstant, 0, 2},
        RetryCase{"access denied is not tried again", {kDenied}, kInstant, kDenied, 1},
        RetryCase{"not found is not tried again", {kNotFound}, kInstant, kNotFound, 1},
        RetryCase{"busy then refused", {kSharing, kDenied}, kInstant, kDenied, 2},
        // Tries at 0, 50 ... 2000 ms: 41, the last one at the limit itself.
        RetryCase{"busy throughout", {kSharing}, kInstant, kSharing, 41},
        RetryCase{"free at the limit", BusyThenFree(40), kInstant, 0, 41},
        RetryCase{"mapped throughout", {kMapped}, kInstant, kMapped, 41},
        // Tries ending at 700, 1450 and 2200 ms: the limit counts the tries' own time too.
        RetryCase{"busy throughout with slow tries", {kSharing}, milliseconds{700}, kSharing, 3}),
    test::NamedBy([](const RetryCase& c) { return c.name; }));

TEST(TryWhileBusyStopTest, AStopDuringThePausesEndsAtOnce) {
  FakeRetryClock clock;
  TestStop stop;
  clock.onPause = [&](int pauses) {
    if (pauses == 3) stop.cause = StopCause::kBreakKey;
  };
  int tries = 0;
  EXPECT_EQ(StopOf([&] { TryWhileBusy([&] { return ++tries, kSharing; }, clock, stop); }),
            StopCause::kBreakKey);
  EXPECT_EQ(tries, 3) << "no try after the stop";
  EXPECT_EQ(clock.pauses, 3);
}

TEST(TryWhileBusyStopTest, APendingStopComesBeforeTheFirstTry) {
  FakeRetryClock clock;
  TestStop stop;
  stop.cause = StopCause::kStopRequest;
  int tries = 0;
  EXPECT_EQ(StopOf([&] { TryWhileBusy([&] { return ++tries, 0U; }, clock, stop); }),
            StopCause::kStopRequest);
  EXPECT_EQ(tries, 0);
}

}  // namespace
}  // namespace dirweave
