#include "app/main_sequence.h"
#include "convert/clock.h"
#include "convert/file_system.h"
#include "convert/locale_file_names.h"
#include "screen/text_screen.h"
#include "term/charset.h"
#include "term/console_host.h"

// The program takes no arguments: any that are given change nothing.
int main() {
  dirweave::ConsoleHost console;
  dirweave::SystemClock clock;
  dirweave::RealFileSystem hostFiles;
  dirweave::LocaleFileNames files(hostFiles,
                                  dirweave::CharsetOfEnvironment() == dirweave::Charset::kUtf8);
  dirweave::ProgramHost host{console.keyboard(), console.display(), clock, files,
                             [&console] { return console.StopRequested(); }};
  dirweave::TextScreen screen;
  return dirweave::RunMainSequence(host, screen);
}
