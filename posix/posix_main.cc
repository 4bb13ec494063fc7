#include <cstdio>
#include <exception>

#include "app/main_sequence.h"
#include "convert/locale_file_names.h"
#include "posix/locale_charset.h"
#include "posix/posix_clock.h"
#include "posix/posix_file_system.h"
#include "posix/signals.h"
#include "posix/terminal_host.h"
#include "screen/text_screen.h"

namespace {

constexpr int kUnexpectedFailure = 70;

/// One run on this process's terminal and files; returns its exit status and notes in
/// `stopSignal` the termination signal that stopped it. Everything is given back on return.
int RunOnThisTerminal(int& stopSignal) {
  const dirweave::PosixFileSystem* pageFiles = nullptr;
  dirweave::TerminalHost terminal(
      [&pageFiles](int fd) { return pageFiles != nullptr && pageFiles->IsPage(fd); });
  dirweave::PosixFileSystem hostFiles(terminal.stops());
  pageFiles = &hostFiles;
  dirweave::LocaleFileNames files(hostFiles,
                                  dirweave::CharsetOfEnvironment() == dirweave::Charset::kUtf8);
  dirweave::PosixClock clock;
  dirweave::ProgramHost host{terminal.keyboard(), terminal.display(), clock, files};
  dirweave::TextScreen screen;
  const int status = dirweave::RunMainSequence(host, screen);
  stopSignal = terminal.StopSignal();
  return status;
}

}  // namespace

// The program takes no arguments: any that are given change nothing.
int main() {
  int stopSignal = 0;
  int status = 0;
  try {
    status = RunOnThisTerminal(stopSignal);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "dirweave: unexpected failure: %s\n", failure.what());
    return kUnexpectedFailure;
  } catch (...) {
    std::fprintf(stderr, "dirweave: unexpected failure\n");
    return kUnexpectedFailure;
  }
  // A run stopped from outside ends by that signal, so the caller sees it was stopped.
  if (stopSignal != 0) dirweave::EndBySignal(stopSignal);
  return status;
}
