#include "posix/page_locks.h"

#include <cerrno>

#include "errors/error_numbers.h"
#include "errors/run_error.h"
#include "posix/file_errors.h"

namespace dirweave {

namespace {

/// True when the file system of the page cannot take a lock of that kind.
bool Unsupported(int error) { return error == EINVAL || error == ENOLCK || error == EOPNOTSUPP; }

/// True when another holder has the lock asked for.
bool Held(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EACCES; }

/// Throws the RunError of a lock request that ended in `error`, unless it was done or its kind
/// is not supported.
void ThrowUnlessTakenOrUnsupported(int error) {
  if (error == 0 || Unsupported(error)) return;
  if (Held(error)) throw RunError(error_number::kLockConflict);
  throw RunError(PageOpenError(error));
}

}  // namespace

void LockPage(PageLockCalls& calls) {
  const int records = calls.LockRecords();
  ThrowUnlessTakenOrUnsupported(records);
  const int whole = calls.LockWhole();
  if (records != 0 || !Held(whole)) {
    ThrowUnlessTakenOrUnsupported(whole);
    return;
  }
  // The holder may be this open's own record lock, where the whole-file lock is one too.
  calls.UnlockRecords();
  const int again = calls.LockWhole();
  if (again == 0) {
    calls.LockRecords();
    return;
  }
  throw RunError(Held(again) || Unsupported(again) ? error_number::kLockConflict
                                                   : PageOpenError(again));
}

}  // namespace dirweave
