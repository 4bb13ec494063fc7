#include "posix/display_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "posix/testing/pseudo_terminal.h"
#include "posix/testing/settable_stop.h"

namespace dirweave {
namespace {

/// A pipe whose write end is full: nothing more fits until its reader reads.
class FullPipe {
 public:
  FullPipe() {
    EXPECT_EQ(pipe(ends_), 0);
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

}  // namespace
}  // namespace dirweave
