#include "tests/e2e/terminal_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/main_sequence.h"
#include "posix/posix_clock.h"
#include "testing/shell_command.h"
#include "tests/e2e/model_compare.h"
#include "tests/e2e/pane_cells.h"

namespace dirweave::e2e {

TerminalRun::TerminalRun(const Options& options,
                         const std::vector<std::pair<std::string, std::string>>& files)
    : options_(options) {
  for (const auto& [name, contents] : files) {
    test::WriteWholeFile(directory_.Path(name), contents);
    oracleFiles_.files[name] = contents;
  }
  std::string redirect;
  if (!options.redirectedInput.empty()) {
    test::WriteWholeFile(directory_.Path("input.txt"), options.redirectedInput);
    oracleKeys_.Bytes(options.redirectedInput);
    redirect = " < input.txt";
  }
  // The terminal's input mode is noted before and after, the exit status kept, and the pane
  // stays open on the final picture. What the shell says about a program that a signal ended
  // goes to a file, not over the picture. With job control on, as in the user's shell, the
  // program runs as the terminal's foreground job; without it, as in a script, the program
  // shares the shell's process group.
  const std::string program = options.program.empty()
                                  ? test::ShellQuote(std::string(DIRWEAVE_BINARY_DIR) + "/dirweave")
                                  : options.program;
  const std::string rest = options.shellReadsTheRest ? "timeout 1 cat | sh > rest.out 2>&1; " : "";
  const std::string script = "exec 2> shell.err; " +
                             std::string(options.jobControl ? "set -m; " : "") +
                             "echo $$ > shell.pid; stty -g > stty.before; " + program + redirect +
                             "; echo $? > status.part; stty -g > stty.after; " + rest +
                             "mv status.part status; exec sleep 600";
  const std::string command = "sh -c " + test::ShellQuote(script);
  tmux_ = std::make_unique<TmuxSession>(command, options.columns, options.rows, options.locale,
                                        directory_.Path(""));
}

void TerminalRun::Type(const std::string& text) {
  tmux_->Type(text);
  oracleKeys_.Type(text);
}

void TerminalRun::Type(const std::string& sent, const std::string& oracleBytes) {
  tmux_->Type(sent);
  oracleKeys_.Type(oracleBytes);
}

void TerminalRun::Press(const NamedKey& key) {
  tmux_->Keys({key.tmuxName});
  oracleKeys_.Press(key.key);
}

void TerminalRun::Line(const std::string& text) {
  Type(text);
  Press(keys::kEnter);
}

std::string TerminalRun::WaitUntilShown(const TextScreen& model) {
  std::string differences;
  tmux_->WaitFor([&](const std::string& capture) {
    differences = DifferencesFromModel(ParseCapture(capture, options_.rows, options_.columns),
                                       model, options_.rows, options_.columns);
    return differences.empty();
  });
  return differences;
}

const TextScreen& TerminalRun::OracleFinal() {
  if (!oracleRan_) {
    PosixClock clock;
    ProgramHost host{oracleKeys_, oracleDisplay_, clock, oracleFiles_};
    RunMainSequence(host, oracleScreen_);
    oracleRan_ = true;
  }
  return *oracleDisplay_.GivenBack();
}

void TerminalRun::StopOracleConversion(StopCause cause) {
  oracleStop_.cause = cause;
  oracleFiles_.stops = &oracleStop_;
}

void TerminalRun::PutInOracle(const std::string& name, const std::string& contents) {
  oracleFiles_.files[name] = contents;
}

bool TerminalRun::WaitForEnd() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < end) {
    if (FileExists("status")) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

int TerminalRun::ExitStatus() const { return std::stoi(File("status")); }
std::string TerminalRun::Path(const std::string& name) const { return directory_.Path(name); }
std::string TerminalRun::SttyBefore() const { return File("stty.before"); }
std::string TerminalRun::SttyAfter() const { return File("stty.after"); }

bool TerminalRun::FileExists(const std::string& name) const {
  return std::filesystem::exists(directory_.Path(name));
}

std::string TerminalRun::File(const std::string& name) const {
  return test::ReadWholeFile(directory_.Path(name));
}

std::string TerminalRun::OracleFile(const std::string& name) const {
  return oracleFiles_.files.at(name);
}

void TerminalRun::Signal(const std::string& signalName) {
  const int shell = std::stoi(File("shell.pid"));
  test::RunCommand("pkill -" + signalName + " -x -P " + std::to_string(shell) + " dirweave");
}

int TerminalRun::ProgramPid() const {
  const int shell = std::stoi(File("shell.pid"));
  const std::string found = test::RunCommand("pgrep -x -P " + std::to_string(shell) + " dirweave");
  return found.empty() ? 0 : std::stoi(found);
}

void MakeEndlessListing(const std::string& path) {
  std::filesystem::create_symlink("/dev/zero", path);
}

void ExpectPageCutByTheStop(TerminalRun& run, const std::string& name) {
  const std::string page = run.File(name);
  const std::string whole = run.OracleFile(name);
  EXPECT_EQ(page.substr(0, whole.size()), whole);
  EXPECT_EQ(page.find("</TABLE>"), std::string::npos) << "the conversion was not stopped";
}

}  // namespace dirweave::e2e
