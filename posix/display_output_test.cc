#include "posix/display_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "posix/testing/pseudo_terminal.h"
#include "posix/testing/settable_stop.h"
#include "testing/poll_wait.h"

namespace dirweave {
namespace {

/// A channel (a pipe, unless `open` makes another) whose write end is full: nothing more fits
/// until its reader reads.
class FullPipe {
 public:
  explicit FullPipe(const std::function<int(int*)>& open = pipe) {
    EXPECT_EQ(open(ends_), 0);
    const int flags = fcntl(ends_[1], F_GETFL);
    fcntl(ends_[1], F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, 'f');
    while (write(ends_[1], block.data(), block.size()) > 0) filled_ += block.size();
    fcntl(ends_[1], F_SETFL, flags);  // blocking, as a standard output is
  }
  ~FullPipe() {
    close(ends_[0]);
    close(ends_[1]);
  }
  int reader() const { return ends_[0]; }
  int writer() const { return ends_[1]; }
  std::size_t filled() const { return filled_; }

  /// Reads everything there is; returns how much.
  std::size_t Drain() const {
    const int flags = fcntl(ends_[0], F_GETFL);
    fcntl(ends_[0], F_SETFL, flags | O_NONBLOCK);
    std::size_t total = 0;
    char block[4096];
    for (ssize_t got; (got = read(ends_[0], block, sizeof block)) > 0;)
      total += static_cast<std::size_t>(got);
    fcntl(ends_[0], F_SETFL, flags);
    return total;
  }

 private:
  int ends_[2] = {-1, -1};
  std::size_t filled_ = 0;
};

TEST(DisplayOutput, AFullOutputWaitsOnlyUntilAStopAndTheEndingNeverWaitsAgain) {
  FullPipe pipe;
  test::SettableStop stops;
  stops.causeInWait = StopCause::kStopRequest;
  stops.quietWaits = 3;
  DisplayOutput output(pipe.writer(), stops);
  output.Write("frame");
  EXPECT_EQ(stops.waits.size(), 4u) << "waited while full, until the stop came";
  EXPECT_TRUE(output.hurried());
  output.Write("final picture");
  EXPECT_EQ(stops.waits.size(), 4u) << "a later write does not wait";
  EXPECT_EQ(pipe.Drain(), pipe.filled()) << "nothing more went out while it was full";
  output.Write("final picture");
  EXPECT_EQ(pipe.Drain(), std::string("final picture").size()) << "what fits still goes out";
  EXPECT_EQ(fcntl(pipe.writer(), F_GETFL) & O_NONBLOCK, 0) << "the descriptor's mode is kept";
}

TEST(DisplayOutput, WithoutAStopAFullOutputIsWrittenOnceItHasRoom) {
  FullPipe pipe;
  test::SettableStop stops;
  DisplayOutput output(pipe.writer(), stops);
  std::string received;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    char block[4096];
    while (received.size() < pipe.filled() + 5) {
      const ssize_t got = read(pipe.reader(), block, sizeof block);
      if (got <= 0) break;
      received.append(block, static_cast<std::size_t>(got));
    }
  });
  output.Write("frame");
  reader.join();
  EXPECT_FALSE(output.hurried());
  EXPECT_TRUE(received.ends_with("fframe"));
}

TEST(DisplayOutput, ATerminalIsWrittenThroughADescriptionOfItsOwn) {
  test::PseudoTerminal pty;
  test::SettableStop stops;
  DisplayOutput output(pty.terminal(), stops);
  EXPECT_NE(output.fd(), pty.terminal());
  EXPECT_NE(fcntl(output.fd(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(fcntl(pty.terminal(), F_GETFL) & O_NONBLOCK, 0) << "the shared one is left alone";
  output.Write("seen");
  EXPECT_EQ(pty.ReadOutput(4), "seen");
}

/// A stop that notes the flags of the shared description `shared` at every wait for room.
class FlagNotingStop : public test::SettableStop {
 public:
  explicit FlagNotingStop(int shared) : shared_(shared) {}
  WaitEnd WaitUntilReady(int descriptor, Readiness readiness,
                         std::optional<std::chrono::milliseconds> limit) const override {
    flagsInWaits.push_back(fcntl(shared_, F_GETFL));
    return SettableStop::WaitUntilReady(descriptor, readiness, limit);
  }
  mutable std::vector<int> flagsInWaits;

 private:
  int shared_;
};

/// What the display writes to, and whether a description of its own can be opened for it.
struct SharedOutput {
  const char* what;
  int (*open)(int*);
  bool ownDescription;
};

int StreamSocketPair(int* ends) { return socketpair(AF_UNIX, SOCK_STREAM, 0, ends); }

class SharedOutputTest : public ::testing::TestWithParam<SharedOutput> {};

// The description a standard output shares with its caller is never made non-blocking, not
// even while a write waits: an ending that no handler sees (SIGKILL) would leave it so, and
// the caller's next writer would fail. A pipe gets a description of its own; a socket, which
// cannot be opened again, is asked for room before each write instead.
TEST_P(SharedOutputTest, AWriteThatWaitsLeavesTheSharedFlagsAsTheyAre) {
  FullPipe full(GetParam().open);
  const int before = fcntl(full.writer(), F_GETFL);
  FlagNotingStop stops(full.writer());
  stops.causeInWait = StopCause::kStopRequest;
  stops.quietWaits = 2;
  DisplayOutput output(full.writer(), stops);
  EXPECT_EQ(output.fd() != full.writer(), GetParam().ownDescription);
  output.Write("frame");
  EXPECT_TRUE(output.hurried());
  ASSERT_EQ(stops.flagsInWaits.size(), 3u) << "waited while full, until the stop came";
  for (const int flags : stops.flagsInWaits) EXPECT_EQ(flags, before);
  EXPECT_EQ(fcntl(full.writer(), F_GETFL), before);
  EXPECT_EQ(full.Drain(), full.filled()) << "nothing more went out while it was full";
}

INSTANTIATE_TEST_SUITE_P(Outputs, SharedOutputTest,
                         ::testing::Values(SharedOutput{"Pipe", pipe, true},
                                           SharedOutput{"Socket", StreamSocketPair, false}),
                         [](const auto& param) { return std::string(param.param.what); });

TEST(DisplayOutput, AfterAStopTheBytesThatGiveBackWaitForAReaderWithinTheBound) {
  FullPipe full;
  test::SettableStop stops;
  stops.causeInWait = StopCause::kStopRequest;
  DisplayOutput output(full.writer(), stops);
  ASSERT_FALSE(output.Write("frame"));
  // The reader comes back once the display waits for room with a time limit (or never, when
  // it does not wait).
  const pid_t writer = static_cast<pid_t>(syscall(SYS_gettid));
  std::atomic<bool> returned = false;
  std::size_t read = 0;
  std::thread reader([&] {
    test::AwaitPollWait(getpid(), writer, test::PollWait::kTimed, [&] { return returned.load(); });
    read = full.Drain();
  });
  const bool written = output.WriteToGiveBack("given back");
  returned = true;
  reader.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(read + full.Drain(), full.filled() + std::string("given back").size());
}

TEST(DisplayOutput, TheBytesThatGiveBackAreDroppedWhenNoReaderComesWithinTheBound) {
  FullPipe full;
  test::SettableStop stops;
  stops.causeInWait = StopCause::kStopRequest;
  DisplayOutput output(full.writer(), stops);
  ASSERT_FALSE(output.Write("frame"));
  EXPECT_FALSE(output.WriteToGiveBack("given back"));
  EXPECT_EQ(full.Drain(), full.filled());
}

}  // namespace
}  // namespace dirweave
