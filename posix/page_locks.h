// The two locks a page is held by while it is written, whichever convention another program
// follows: a record lock (fcntl) and a whole-file lock (flock).
#pragma once

namespace dirweave {

/// The lock requests of one open page, none of which waits. Each returns 0 when done, else the
/// errno of its refusal.
class PageLockCalls {
 public:
  virtual ~PageLockCalls() = default;
  /// A write lock of the whole file, owned by this open file description (F_OFD_SETLK).
  virtual int LockRecords() = 0;
  /// Gives the record lock up.
  virtual int UnlockRecords() = 0;
  /// An exclusive whole-file lock on the same open file description (flock LOCK_EX|LOCK_NB).
  virtual int LockWhole() = 0;
};

/// Takes both locks by `calls`, the record lock first. A page that another holder has locked
/// by either convention is RunError 70 (nothing is changed). Where the file system does not
/// support one kind (EINVAL, ENOLCK, EOPNOTSUPP) the other still counts; where it supports
/// neither, the page is written without a lock. Where the whole-file lock is emulated by a
/// record lock (NFS, SMB), this open's own record lock may be what refuses it: the record lock
/// is then given up and the whole-file lock asked again; granted now, it is that emulated
/// record lock, which keeps out the holders of both kinds, and the record lock is taken again
/// where it still can be. Any other refusal is RunError as PageOpenError numbers it.
void LockPage(PageLockCalls& calls);

}  // namespace dirweave
