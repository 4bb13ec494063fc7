#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "errors/program_stop.h"
#include "errors/testing/error_of.h"
#include "posix/posix_file_system.h"
#include "posix/signals.h"
#include "posix/testing/temp_directory.h"

namespace dirweave {
namespace {

using test::StopOf;

using namespace std::chrono_literals;
using test::TempDirectory;

/// The real signals as the file layer's stop request, with `number` raised right after the
/// `look`-th look of the file layer at the flags, or as its first wait begins when it looks
/// fewer times: a signal that lands between a look and the request that follows it.
class SignalAfterLook : public DescriptorStops {
 public:
  SignalAfterLook(const Signals& signals, int number, int look)
      : signals_(signals), number_(number), look_(look) {}

  StopCause Pending() const override {
    const StopCause cause = signals_.Pending();
    if (++looks_ == look_) raise(number_);
    return cause;
  }
  WaitEnd WaitUntilReady(int descriptor, Readiness readiness,
                         std::optional<std::chrono::milliseconds> limit) const override {
    if (looks_ < look_) {
      looks_ = look_;
      raise(number_);
    }
    return signals_.WaitUntilReady(descriptor, readiness, limit);
  }

 private:
  const Signals& signals_;
  int number_;
  int look_;
  mutable int looks_ = 0;
};

/// What frees a request that blocks on a pipe for ever; it runs until `finished` is set.
using FreeAction = void (*)(const std::string& pipe, const std::atomic<bool>& finished);

/// A writer comes and goes: a read that waits sees the end.
void WriterComesAndGoes(const std::string& pipe, const std::atomic<bool>&) {
  const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (writer >= 0) ::close(writer);
}

/// A reader comes and takes everything: an open or a write that waits goes on.
void ReaderDrains(const std::string& pipe, const std::atomic<bool>& finished) {
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  char buffer[4096];
  while (!finished) {
    if (::read(reader, buffer, sizeof buffer) <= 0) std::this_thread::sleep_for(1ms);
  }
  ::close(reader);
}

/// Runs `free` on `pipe` once `bound` has passed, so that a request that misses its stop
/// fails instead of hanging the suite.
class Unblocker {
 public:
  Unblocker(std::string pipe, FreeAction free, std::chrono::milliseconds bound)
      : thread_([this, pipe, free, bound] {
          {
            std::unique_lock lock(mutex_);
            if (done_.wait_for(lock, bound, [this] { return finished_.load(); })) return;
          }
          free(pipe, finished_);
        }) {}
  ~Unblocker() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
  }
  Unblocker(const Unblocker&) = delete;
  Unblocker& operator=(const Unblocker&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  std::atomic<bool> finished_ = false;
  std::thread thread_;
};

/// A case: a pipe that nobody serves, what the file layer does with it, and the end of the
/// pipe that frees it.
struct PipeCase {
  const char* what;
  FreeAction free;
  std::function<void(FileSystem&, const std::string& pipe, const std::string& other)> request;
};

void PrintTo(const PipeCase& pipeCase, std::ostream* out) { *out << pipeCase.what; }

class StopSignalsAndFiles : public ::testing::TestWithParam<PipeCase> {};

// A stop signal raised right after each look of the file layer at the flags in turn, before the
// open, the read or the write that follows: each one still ends the request at once.
TEST_P(StopSignalsAndFiles, AStopThatLandsAfterAnyLookEndsTheRequest) {
  const PipeCase& pipeCase = GetParam();
  TempDirectory dir;
  const std::string pipe = dir.Path("waiting");
  const std::string other = dir.Path("other.lst");
  test::WriteWholeFile(other, "x");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const int number : {SIGTERM, SIGINT}) {
    for (int look = 1; look <= 4; ++look) {
      Signals signals;
      SignalAfterLook stops(signals, number, look);
      PosixFileSystem files(stops);
      const Unblocker unblocker(pipe, pipeCase.free, 3s);
      const auto start = std::chrono::steady_clock::now();
      const StopCause cause = StopOf([&] { pipeCase.request(files, pipe, other); });
      EXPECT_NE(cause, StopCause::kNone) << "signal " << number << " after look " << look;
      EXPECT_LT(std::chrono::steady_clock::now() - start, 2s)
          << "signal " << number << " after look " << look;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pipes, StopSignalsAndFiles,
    ::testing::Values(
        PipeCase{"ListingWithNoWriter", WriterComesAndGoes,
                 [](FileSystem& files, const std::string& pipe, const std::string&) {
                   auto listing = files.OpenForReading(pipe);
                   char buffer[512];
                   while (listing->Read(buffer, sizeof buffer) > 0) {
                   }
                 }},
        PipeCase{"PageWithNoReader", ReaderDrains,
                 [](FileSystem& files, const std::string& pipe, const std::string& other) {
                   files.CreateForWriting(pipe, other);
                 }},
        PipeCase{"FullPage", ReaderDrains,
                 [](FileSystem& files, const std::string& pipe, const std::string& other) {
                   // A reader that reads nothing: the pipe fills and the writes must wait.
                   const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                   auto page = files.CreateForWriting(pipe, other);
                   const std::string block(64 * 1024, 'x');
                   const auto close = [reader] { ::close(reader); };
                   try {
                     for (int i = 0; i < 64; ++i) page->Write(block.data(), block.size());
                   } catch (...) {
                     close();
                     throw;
                   }
                   close();
                 }}),
    [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace dirweave
