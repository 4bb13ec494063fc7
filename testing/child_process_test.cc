#include "testing/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace dirweave::test {
namespace {

using namespace std::chrono_literals;

/// A fresh directory under the system's temporary directory, removed with its contents.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "child-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDirectory() { std::filesystem::remove_all(path_); }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

/// True while process `pid` exists and has not ended (a zombie has ended).
bool Alive(pid_t pid) {
  const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

ChildLaunch Shell(const std::string& script) {
  ChildLaunch launch;
  launch.arguments = {"sh", "-c", script};
  return launch;
}

TEST(RunChild, GivesTheProgramItsArgumentsEnvironmentDirectoryAndStreams) {
  ScratchDirectory scratch;
  WriteAll(scratch.Path("in.txt"), "typed\n");
  WriteAll(scratch.Path("log.txt"), "before\n");
  ChildLaunch launch = Shell("pwd; echo \"$DW_WORD $1\"; cat; echo oops >&2; exit 3");
  launch.arguments.insert(launch.arguments.end(), {"script", "second"});
  launch.environment = {"DW_WORD=first"};
  launch.directory = scratch.Path("");
  launch.input = ChildStream::File(scratch.Path("in.txt"));
  launch.output = ChildStream::Captured();
  launch.error = ChildStream::AppendTo(scratch.Path("log.txt"));
  const ChildResult run = RunChild(launch);
  EXPECT_EQ(run.exitStatus, 3);
  EXPECT_EQ(run.signal, 0);
  EXPECT_FALSE(run.timedOut);
  const std::string directory = std::filesystem::canonical(scratch.Path("")).string();
  EXPECT_EQ(run.output, directory + "\nfirst second\ntyped\n");
  EXPECT_EQ(ReadAll(scratch.Path("log.txt")), "before\noops\n");
}

TEST(RunChild, ReplacesAnEnvironmentEntryOfTheSameName) {
  ChildLaunch launch = Shell("echo \"$HOME\"; env | grep -c '^HOME='");
  launch.environment = {"HOME=/nowhere"};
  launch.output = ChildStream::Captured();
  EXPECT_EQ(RunChild(launch).output, "/nowhere\n1\n");
}

TEST(RunChild, CapturesBothStreamsAndTellsTheSignalThatEndedIt) {
  ChildLaunch launch = Shell("echo out; echo err >&2; kill -TERM $$");
  launch.output = ChildStream::Captured();
  launch.error = ChildStream::Captured();
  const ChildResult run = RunChild(launch);
  EXPECT_EQ(run.output, "out\n");
  EXPECT_EQ(run.errors, "err\n");
  EXPECT_EQ(run.exitStatus, -1);
  EXPECT_EQ(run.signal, SIGTERM);
}

TEST(RunChild, TheLimitKillsTheChild) {
  ChildLaunch launch = Shell("sleep 30");
  launch.limit = 200ms;
  const ChildResult run = RunChild(launch);
  EXPECT_TRUE(run.timedOut);
  EXPECT_EQ(run.exitStatus, -1);
  EXPECT_EQ(run.signal, SIGKILL);
  EXPECT_LT(run.wallSeconds, 5.0);
}

TEST(RunChild, WhatTheChildLeavesRunningInItsGroupIsKilled) {
  ChildLaunch launch = Shell("sleep 30 > /dev/null & echo $!");
  launch.output = ChildStream::Captured();
  const ChildResult run = RunChild(launch);
  ASSERT_EQ(run.exitStatus, 0);
  const pid_t left = static_cast<pid_t>(std::stol(run.output));
  for (int i = 0; i < 100 && Alive(left); ++i) usleep(20000);
  EXPECT_FALSE(Alive(left));
}

TEST(RunChild, HandsOverDescriptor3AndLimitsTheFileSize) {
  ScratchDirectory scratch;
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  ChildLaunch launch = Shell("echo three >&3; head -c 5000 /dev/zero > big");
  launch.directory = scratch.Path("");
  launch.descriptor3 = ends[1];
  launch.fileSizeLimit = 1000;
  const ChildResult run = RunChild(launch);
  close(ends[1]);
  char got[16] = {};
  EXPECT_EQ(read(ends[0], got, sizeof got), 6);
  close(ends[0]);
  EXPECT_STREQ(got, "three\n");
  EXPECT_NE(run.exitStatus, 0) << "head was let past the limit";
  EXPECT_EQ(std::filesystem::file_size(scratch.Path("big")), 1000u);
}

TEST(RunChild, RunsABodyInACopyOfThisProcess) {
  ChildLaunch launch;
  launch.environment = {"DW_WORD=copied"};
  launch.output = ChildStream::Captured();
  launch.body = [] {
    std::printf("%s", std::getenv("DW_WORD"));
    return 7;
  };
  const ChildResult run = RunChild(launch);
  EXPECT_EQ(run.exitStatus, 7);
  EXPECT_EQ(run.output, "copied");
}

TEST(RunChild, FailuresToStartHaveStatuses126And127) {
  ChildLaunch missing;
  missing.arguments = {"dirweave-no-such-program"};
  missing.error = ChildStream::Null();
  EXPECT_EQ(RunChild(missing).exitStatus, 127);
  ChildLaunch nowhere = Shell("true");
  nowhere.directory = "no/such/directory";
  EXPECT_EQ(RunChild(nowhere).exitStatus, 126);
  EXPECT_THROW(RunChild(ChildLaunch{}), std::invalid_argument);
}

TEST(ChildProcess, RunsInTheBackgroundUntilStopped) {
  ChildProcess child(Shell("sleep 30"));
  EXPECT_TRUE(child.Running());
  const ChildResult end = child.Stop();
  EXPECT_EQ(end.signal, SIGTERM);
  EXPECT_FALSE(child.Running());
  EXPECT_LT(end.wallSeconds, 5.0);
}

TEST(ChildProcess, RunningTurnsFalseWhenItEnds) {
  ChildProcess child(Shell("exit 0"));
  for (int i = 0; i < 250 && child.Running(); ++i) usleep(20000);
  EXPECT_FALSE(child.Running());
  EXPECT_EQ(child.Wait().exitStatus, 0);
}

constexpr std::size_t kGrowth = 64 * 1024 * 1024;
constexpr long kGrowthKiB = static_cast<long>(kGrowth / 1024);

/// Memory of `size` bytes, every page touched, so that it is resident.
std::vector<char> ResidentBlock(std::size_t size = kGrowth) {
  std::vector<char> block(size);
  // Written through a volatile view, so that no optimiser leaves the pages untouched.
  volatile char* const bytes = block.data();
  for (std::size_t at = 0; at < block.size(); at += 4096) bytes[at] = 1;
  return block;
}

TEST(OwnPeakResidentKiB, GrowsWithTheMemoryThisProcessTouches) {
  const long before = OwnPeakResidentKiB();
  ASSERT_GT(before, 0);
  // Larger than all this process held so far, so the peak must move whatever ran before.
  const std::vector<char> block = ResidentBlock(static_cast<std::size_t>(before) * 1024 + kGrowth);
  EXPECT_GE(OwnPeakResidentKiB(), before + kGrowthKiB * 9 / 10);
}

TEST(RunChild, AChildOfALargeProcessHasAPeakOfItsOwn) {
  const std::vector<char> block = ResidentBlock();
  ASSERT_GE(OwnPeakResidentKiB(), kGrowthKiB);
  ChildLaunch launch = Shell("sed -n 's/^VmHWM: *//p' /proc/self/status; exit 3");
  launch.output = ChildStream::Captured();
  const ChildResult run = RunChild(launch);
  EXPECT_EQ(run.exitStatus, 3);
  const long childPeak = std::strtol(run.output.c_str(), nullptr, 10);
  EXPECT_GT(childPeak, 0) << run.output;
  EXPECT_LT(childPeak, kGrowthKiB / 4) << "the child's peak holds its parent's";
  EXPECT_EQ(block.back() + block.front(), 1) << "the parent's block is held to the end";
}

}  // namespace
}  // namespace dirweave::test
