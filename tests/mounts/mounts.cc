#include "tests/mounts/mounts.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace dirweave::test {

namespace {

constexpr auto kGenerousBound = std::chrono::seconds(30);

}  // namespace

OverlayMount::OverlayMount(const std::string& folder)
    : upper(folder + "/upper"), merged(folder + "/merged") {
  for (const char* name : {"/lower", "/upper", "/work", "/merged"}) {
    std::filesystem::create_directories(folder + name);
  }
  const std::string options =
      "lowerdir=" + folder + "/lower,upperdir=" + upper + ",workdir=" + folder + "/work";
  if (::mount("overlay", merged.c_str(), "overlay", 0, options.c_str()) != 0) {
    failure = std::string("cannot mount an overlay: ") + std::strerror(errno);
  }
}

OverlayMount::~OverlayMount() {
  if (failure.empty()) ::umount2(merged.c_str(), MNT_DETACH);
}

MirrorMount::MirrorMount(const std::string& source, const std::string& mountpoint)
    : mountpoint_(mountpoint) {
  const std::string program = MIRROR_FS_PROGRAM;
  if (program.empty()) {
    failure = "the test tool mirror_fs was not built (libfuse3's headers are missing)";
    return;
  }
  if (::access("/dev/fuse", R_OK | W_OK) != 0) {
    failure = "no /dev/fuse to mount a FUSE file system on";
    return;
  }
  std::filesystem::create_directory(mountpoint);
  int gate[2];
  int events[2];
  if (::pipe2(gate, O_CLOEXEC) != 0 || ::pipe2(events, O_CLOEXEC) != 0) {
    failure = "no pipe";
    return;
  }
  gate_ = gate[1];
  tool_ = std::make_unique<ChildProcess>(
      ChildLaunch{.arguments = {program, source, mountpoint, "-o", "max_threads=16"},
                  .input = ChildStream::Descriptor(gate[0]),
                  .descriptor3 = events[1]});
  ::close(gate[0]);
  ::close(events[1]);
  collector_ = std::thread([this, reader = events[0]] { CollectEvents(reader); });
  if (!AwaitEvent("ready")) failure = "mirror_fs could not mount " + mountpoint;
}

MirrorMount::~MirrorMount() {
  LetStoresGo();
  if (tool_) {
    tool_->Signal(SIGTERM);
    tool_->Wait();
    ::umount2(mountpoint_.c_str(), MNT_DETACH);
  }
  if (collector_.joinable()) collector_.join();
}

void MirrorMount::CollectEvents(int events) {
  std::string pending;
  char buffer[256];
  ssize_t count = 0;
  while ((count = ::read(events, buffer, sizeof buffer)) > 0) {
    pending.append(buffer, static_cast<std::size_t>(count));
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      const std::string event = pending.substr(0, end);
      pending.erase(0, end + 1);
      std::lock_guard lock(mutex_);
      events_.push_back(event);
      if (event == "fsync" && letGoOnFirst_ && gate_ >= 0) {
        ::close(gate_);
        gate_ = -1;
      }
      told_.notify_all();
    }
  }
  ::close(events);
  std::lock_guard lock(mutex_);
  ended_ = true;
  told_.notify_all();
}

bool MirrorMount::AwaitEvent(const std::string& event) {
  std::unique_lock lock(mutex_);
  return told_.wait_for(lock, kGenerousBound, [&] {
    for (const std::string& told : events_) {
      if (told == event) return true;
    }
    return ended_;
  }) && std::find(events_.begin(), events_.end(), event) != events_.end();
}

int MirrorMount::Count(const std::string& event) {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count(events_.begin(), events_.end(), event));
}

void MirrorMount::LetStoresGo() {
  std::lock_guard lock(mutex_);
  if (gate_ >= 0) ::close(gate_);
  gate_ = -1;
}

void MirrorMount::LetStoresGoOnTheFirst() {
  std::lock_guard lock(mutex_);
  letGoOnFirst_ = true;
  if (std::find(events_.begin(), events_.end(), "fsync") != events_.end() && gate_ >= 0) {
    ::close(gate_);
    gate_ = -1;
  }
}

}  // namespace dirweave::test
