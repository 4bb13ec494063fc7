#include "posix/page_locks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <string>

#include "errors/testing/error_of.h"
#include "testing/case_name.h"

namespace dirweave {
namespace {

/// Lock calls that answer from a script, in order of asking, and note each call as a letter:
/// R the record lock, U its release, W the whole-file lock.
class ScriptedLocks : public PageLockCalls {
 public:
  ScriptedLocks(std::deque<int> records, std::deque<int> whole)
      : records_(std::move(records)), whole_(std::move(whole)) {}

  int LockRecords() override { return Next('R', records_); }
  int UnlockRecords() override { return Next('U', unlocks_); }
  int LockWhole() override { return Next('W', whole_); }

  std::string calls;

 private:
  int Next(char call, std::deque<int>& answers) {
    calls += call;
    if (answers.empty()) return 0;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::deque<int> records_;
  std::deque<int> whole_;
  std::deque<int> unlocks_;
};

struct LockCase {
  std::string name;
  std::deque<int> records;  ///< the answers to the record lock requests, in order
  std::deque<int> whole;    ///< the answers to the whole-file lock requests, in order
  int error;                ///< the RunError's number, 0 for none
  std::string calls;
};

class LockPageTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockPageTest, TakesBothLocksOrRefusesThePage) {
  ScriptedLocks locks(GetParam().records, GetParam().whole);
  EXPECT_EQ(test::ErrorOf([&] { LockPage(locks); }), GetParam().error);
  EXPECT_EQ(locks.calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockPageTest,
    ::testing::Values(
        LockCase{"NoOtherHolder", {0}, {0}, 0, "RW"},
        LockCase{"RecordLockHeld", {EAGAIN}, {}, 70, "R"},
        LockCase{"RecordLockHeldAsAccess", {EACCES}, {}, 70, "R"},
        LockCase{"WholeFileLockHeld", {0}, {EWOULDBLOCK, EWOULDBLOCK}, 70, "RWUW"},
        LockCase{
            "OwnRecordLockInTheWayOfTheEmulatedOne", {0, EAGAIN}, {EWOULDBLOCK, 0}, 0, "RWUWR"},
        LockCase{"OwnRecordLockInTheWayAndTakenAgain", {0, 0}, {EWOULDBLOCK, 0}, 0, "RWUWR"},
        LockCase{"NoRecordLocksAndNoOtherHolder", {EINVAL}, {0}, 0, "RW"},
        LockCase{"NoRecordLocksAndTheWholeFileLockHeld", {ENOLCK}, {EWOULDBLOCK}, 70, "RW"},
        LockCase{"NoWholeFileLocks", {0}, {EOPNOTSUPP}, 0, "RW"},
        LockCase{"NoWholeFileLocksAsInvalid", {0}, {EINVAL}, 0, "RW"},
        LockCase{"NoLocksAtAll", {EOPNOTSUPP}, {ENOLCK}, 0, "RW"},
        LockCase{"RecordLockFault", {EIO}, {}, 57, "R"},
        LockCase{"WholeFileLockFault", {0}, {EIO}, 57, "RW"},
        LockCase{"WholeFileLockFaultOnTheSecondAsk", {0}, {EWOULDBLOCK, EIO}, 57, "RWUW"}),
    test::NamedBy([](const LockCase& c) { return c.name; }));

}  // namespace
}  // namespace dirweave
