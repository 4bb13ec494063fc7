#include "testing/blocked_call.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "testing/child_process.h"

namespace dirweave::test {
namespace {

using namespace std::chrono_literals;

TEST(BlockedCall, SeesAChildWaitInItsReadAndNoCallOnceItHasEnded) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ChildLaunch launch;
  launch.body = [] {
    char byte = 0;
    return read(STDIN_FILENO, &byte, 1) == 1 && byte == 'x' ? 0 : 1;
  };
  launch.input = ChildStream::Descriptor(ends[0]);
  ChildProcess child(launch);
  close(ends[0]);
  EXPECT_TRUE(WaitUntilBlockedIn(child.Pid(), SYS_read));
  EXPECT_FALSE(WaitUntilBlockedIn(child.Pid(), SYS_write, 50ms)) << "it waits in no write";
  ASSERT_EQ(write(ends[1], "x", 1), 1);
  EXPECT_EQ(child.Wait().exitStatus, 0);
  close(ends[1]);
  EXPECT_EQ(BlockingCall(child.Pid(), child.Pid()), -1) << "an ended child waits in nothing";
  EXPECT_FALSE(WaitUntilBlockedIn(child.Pid(), SYS_read));
}

TEST(BlockedCall, SeesNoCallOfAThreadThatRuns) {
  std::atomic<bool> started = false;
  std::atomic<bool> done = false;
  std::atomic<pid_t> spinner = 0;
  std::thread thread([&] {
    spinner = gettid();
    started = true;
    while (!done) {
    }
  });
  while (!started) {
  }
  EXPECT_EQ(BlockingCall(getpid(), spinner), -1);
  done = true;
  thread.join();
}

}  // namespace
}  // namespace dirweave::test
