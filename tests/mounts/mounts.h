// Mounts made by the tests: an overlay of two folders and a FUSE mirror of one folder.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testing/child_process.h"

namespace dirweave::test {

/// An overlay mount (root only) in `folder`: `upper` seen through `merged` with an empty lower
/// folder; unmounted when the object goes. `failure` says why there is none.
class OverlayMount {
 public:
  explicit OverlayMount(const std::string& folder);
  ~OverlayMount();
  OverlayMount(const OverlayMount&) = delete;
  OverlayMount& operator=(const OverlayMount&) = delete;

  std::string upper;
  std::string merged;
  std::string failure;  ///< empty when mounted
};

/// The folder `source` mirrored at `mountpoint` by the test tool mirror_fs, whose fsyncs each
/// wait until the test lets them go (LetStoresGo, or at once once let go). Its events ("write",
/// "fsync") are collected as they come. Unmounted when the object goes. `failure` says why
/// there is no mount.
class MirrorMount {
 public:
  MirrorMount(const std::string& source, const std::string& mountpoint);
  ~MirrorMount();
  MirrorMount(const MirrorMount&) = delete;
  MirrorMount& operator=(const MirrorMount&) = delete;

  /// Waits until the tool has told `event` (a generous bound fails the wait); false when it
  /// never came.
  bool AwaitEvent(const std::string& event);
  /// How often the tool has told `event` so far.
  int Count(const std::string& event);
  /// Every waiting and later fsync goes on at once.
  void LetStoresGo();
  /// Lets the stores go as soon as the tool tells of the first fsync.
  void LetStoresGoOnTheFirst();

  std::string failure;  ///< empty when mounted

 private:
  void CollectEvents(int events);

  std::string mountpoint_;
  std::unique_ptr<ChildProcess> tool_;
  int gate_ = -1;  ///< the write end of the tool's standard input
  std::thread collector_;
  std::mutex mutex_;
  std::condition_variable told_;
  std::vector<std::string> events_;
  bool letGoOnFirst_ = false;
  bool ended_ = false;
};

}  // namespace dirweave::test
