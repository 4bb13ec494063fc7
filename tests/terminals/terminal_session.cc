/*
 * Runs a program in a real terminal emulator on a virtual X display and follows it through files.
 * The constructor writes a driver script, starts the display and then the terminal that runs the
 * script, which leaves a growing typescript and then a status file in each run directory. Waiting
 * for the program means polling those files, while keys, focus and screenshots go through shell
 * commands on the display. The run directories must exist beforehand, because the script only
 * changes into them.
 */
#include "tests/terminals/terminal_session.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "testing/shell_command.h"

namespace dirweave::terminals {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

/// The script the terminal runs: each run in turn, then a wait so the window stays, which
/// ends when the test's directory is gone (or after ten minutes), so that a multiplexer that
/// outlives the terminal window (tmux, screen) ends its session too.
std::string DriverScript(const std::string& program, const std::string& directory,
                         const std::vector<std::string>& runs) {
  std::ostringstream script;
  for (const std::string& run : runs) {
    // With -f the typescript is flushed after each write, so it can be polled while the program
    // runs; with -e script exits with the program's status, which `$?` picks up.
    script << "cd " << test::ShellQuote(directory + "/" + run) << " && script -q -f -e -c "
           << test::ShellQuote(program) << " typescript; echo $? > status\n";
  }
  // The shell first leaves the run directory, so that it does not sit in a directory the test
  // removes. 3000 rounds of 0.2 s make the 600 s limit.
  script << "cd / && i=0 && while [ -d " << test::ShellQuote(directory)
         << " ] && [ $i -lt 3000 ]; do sleep 0.2; i=$((i + 1)); done\n";
  return script.str();
}

/// Waits until `done` holds, checking every 25 ms; false when `limit` passed first.
template <typename Done>
bool WaitUntil(Done done, std::chrono::milliseconds limit) {
  const Clock::time_point end = Clock::now() + limit;
  // The condition is tested before the clock, so one that already holds succeeds whatever the
  // limit.
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(25ms);
  }
  return true;
}

}  // namespace

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

TerminalSession::TerminalSession(const TerminalSetup& setup, const std::string& program,
                                 const std::string& directory, const std::vector<std::string>& runs)
    : directory_(directory) {
  const std::string home = directory + "/home";
  const std::string runtime = directory + "/runtime";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(runtime);
  // The XDG rules want the runtime directory open to its owner alone; chmod sets that whatever the
  // umask.
  chmod(runtime.c_str(), 0700);
  if (setup.configure != nullptr) setup.configure(home);
  const std::string driver = directory + "/driver.sh";
  WriteFile(driver, DriverScript(program, directory, runs));
  // The display comes before the environment because its number is known only once Xvfb is up.
  display_ = std::make_unique<XDisplay>(directory + "/xvfb.log");
  std::vector<std::string> environment{"DISPLAY=" + display_->name(),
                                       "HOME=" + home,
                                       "XDG_RUNTIME_DIR=" + runtime,
                                       "XDG_CONFIG_HOME=" + home + "/.config",
                                       "XDG_CACHE_HOME=" + home + "/.cache",
                                       "XDG_DATA_HOME=" + home + "/.local/share",
                                       "LANG=C.UTF-8",
                                       "LC_ALL=C.UTF-8",
                                       "SHELL=/bin/sh",
                                       "NO_AT_BRIDGE=1"};
  environment.insert(environment.end(), setup.environment.begin(), setup.environment.end());
  test::ChildLaunch launch = LoggedLaunch(setup.command(driver, home), directory + "/terminal.log");
  launch.environment = environment;
  terminal_ = std::make_unique<test::ChildProcess>(launch);
}

TerminalSession::~TerminalSession() {
  // The terminal is a client of the display, so it goes first.
  terminal_.reset();
  display_.reset();
}

bool TerminalSession::WaitForForm(const std::string& run) {
  // The form is up once the contact row has been drawn and the program has gone quiet.
  const bool drawn = WaitUntil(
      [&] { return Output(run).find("To contact author") != std::string::npos; }, 30000ms);
  if (drawn) WaitQuiet(run);
  return drawn;
}

void TerminalSession::Focus() {
  // The pattern `.` matches windows with a non-empty name. The last id printed is taken; with none
  // the method returns without sending anything.
  const std::string windows = display_->Run("xdotool search --onlyvisible --name . 2>/dev/null");
  std::istringstream ids(windows);
  std::string id;
  std::string last;
  while (ids >> id) last = id;
  if (last.empty()) return;
  display_->Run("xdotool windowfocus --sync " + last + " mousemove --window " + last +
                " 100 100 >/dev/null 2>&1");
}

void TerminalSession::Do(const Step& step) {
  switch (step.kind) {
    case Step::Kind::kType:
      // The `--` ends the options, so a text that begins with a dash is typed and not parsed.
      display_->Run("xdotool type --delay 30 -- " + test::ShellQuote(step.what) +
                    " >/dev/null 2>&1");
      return;
    case Step::Kind::kKey:
      display_->Run("xdotool key --delay 30 -- " + test::ShellQuote(step.what) +
                    " >/dev/null 2>&1");
      return;
    case Step::Kind::kPause:
      // Here `what` is a decimal count of milliseconds: "200" sleeps 0.2 s, and stoi throws on
      // text that is no number.
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(step.what)));
      return;
  }
}

void TerminalSession::WaitQuiet(const std::string& run) {
  const std::string path = Path(run, "typescript");
  // Starting at 0 makes a typescript that already has content count as changed in the first round,
  // so 250 ms of steady size must still follow. A missing file is no change, and after 5 s the
  // wait ends even if output goes on.
  std::uintmax_t size = 0;
  Clock::time_point changed = Clock::now();
  const Clock::time_point end = changed + 5s;
  while (Clock::now() < end && Clock::now() - changed < 250ms) {
    std::error_code error;
    const std::uintmax_t now = std::filesystem::file_size(path, error);
    if (!error && now != size) {
      size = now;
      changed = Clock::now();
    }
    std::this_thread::sleep_for(20ms);
  }
}

int TerminalSession::Bells(const std::string& run) const {
  const std::string output = Output(run);
  return static_cast<int>(std::count(output.begin(), output.end(), '\a'));
}

std::string TerminalSession::Output(const std::string& run) const {
  return ReadFile(Path(run, "typescript"));
}

std::optional<int> TerminalSession::WaitForEnd(const std::string& run) {
  const std::string path = Path(run, "status");
  // The shell creates the status file before echo fills it, so an empty file still means a running
  // program. Later stoi stops at the newline: "0\n" gives 0.
  if (!WaitUntil([&] { return !ReadFile(path).empty(); }, 20000ms)) return std::nullopt;
  return std::stoi(ReadFile(path));
}

std::string TerminalSession::Screenshot() const {
  return display_->Run("import -window root -depth 8 ppm:- 2>/dev/null");
}

std::string TerminalSession::Path(const std::string& run, const std::string& name) const {
  return directory_ + "/" + run + "/" + name;
}

std::string TerminalSession::Log() const { return ReadFile(directory_ + "/terminal.log"); }

}  // namespace dirweave::terminals
