/*
 * Drives a program inside a private tmux server by running one tmux client command at a time
 * through the shell. Each session command goes through Tmux(), which adds the socket name set in
 * the constructor, so input, captures, cursor queries and the final kill-server reach the same
 * server. Sending input does not wait for the program to react; WaitFor polls the screen for that.
 */
#include "tests/e2e/tmux_session.h"

#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "testing/shell_command.h"

namespace dirweave::e2e {

bool TmuxAvailable() { return test::RunCommand("command -v tmux 2>/dev/null").size() > 0; }

TmuxSession::TmuxSession(const std::string& command, int columns, int rows,
                         const std::string& locale, const std::string& directory) {
  static int count = 0;
  // The process id separates test processes running side by side, the counter separates sessions
  // within one: the second session of process 812 gets dirweave-e2e-812-2.
  socket_ = "dirweave-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++count);
  // A server of our own: no user configuration, a plain xterm-type terminal inside.
  Tmux("-f /dev/null new-session -d -s main -x " + std::to_string(columns) + " -y " +
       std::to_string(rows) + " -c " + test::ShellQuote(directory) + " " +
       test::ShellQuote("env LANG=" + locale + " LC_ALL=" + locale + " " + command));
  Tmux("set-option -t main status off");
  // Done after the status line is off, so no row of the requested height is lost to it.
  Tmux("resize-window -t main -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

TmuxSession::~TmuxSession() { Tmux("kill-server"); }

std::string TmuxSession::Tmux(const std::string& arguments) {
  return test::RunCommand("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
}

void TmuxSession::Type(const std::string& text) {
  // Without -l, tmux would press the Enter key for the text "Enter".
  Tmux("send-keys -t main -l " + test::ShellQuote(text));
}

void TmuxSession::Keys(const std::vector<std::string>& names) {
  std::string arguments = "send-keys -t main";
  for (const std::string& name : names) arguments += " " + name;
  Tmux(arguments);
}

std::string TmuxSession::Capture() { return Tmux("capture-pane -p -e -N -t main"); }

int TmuxSession::CursorRow() {
  // tmux counts from 0, so its 3 becomes row 4. Output without a number makes stoi throw.
  return std::stoi(Tmux("display-message -p -t main '#{cursor_y}'")) + 1;
}

int TmuxSession::CursorColumn() {
  return std::stoi(Tmux("display-message -p -t main '#{cursor_x}'")) + 1;
}

bool TmuxSession::CursorShown() {
  return Tmux("display-message -p -t main '#{cursor_flag}'").starts_with("1");
}

bool TmuxSession::ApplicationKeypad() {
  return Tmux("display-message -p -t main '#{keypad_flag}'").starts_with("1");
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux("resize-window -t main -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

bool TmuxSession::WaitFor(const std::function<bool(const std::string&)>& done,
                          std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done(Capture())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // A last look catches a change made during the final sleep, and gives a zero limit one check.
  return done(Capture());
}

}  // namespace dirweave::e2e
