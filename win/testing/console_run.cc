// The program in a console beside the expected run in this process.

#include "win/testing/console_run.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/main_sequence.h"
#include "convert/testing/example_settings.h"
#include "convert/testing/fixed_clock.h"
#include "screen/main_screen.h"
#include "win/testing/program_folder.h"
#include "win/wide_names.h"
#include "win/windows_clock.h"

namespace dirweave::test {

namespace {

std::string CellText(const ConsoleCell& cell) {
  char text[32];
  std::snprintf(text, sizeof text, "U+%04X %02X", static_cast<unsigned>(cell.character),
                static_cast<unsigned>(cell.attributes));
  return text;
}

using ChangeNotification = std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)>;

/// Signalled whenever a name in `folder` comes, goes or changes.
ChangeNotification NotifyNamesChanged(const std::wstring& folder) {
  const HANDLE changes =
      FindFirstChangeNotificationW(folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
  if (changes == INVALID_HANDLE_VALUE) {
    throw std::runtime_error("FindFirstChangeNotificationW failed");
  }
  return ChangeNotification(changes, &FindCloseChangeNotification);
}

}  // namespace

ConsoleRun::ConsoleRun(const Files& files, ConsoleChild::Options console)
    : date_(WindowsClock().Today()) {
  for (const auto& [name, contents] : files) {
    WriteWholeFile(folder_.Path(name), contents);
    expectedFiles_.files[name] = contents;
  }
  console.program = BesideThisProgram(L"dirweave.exe");
  console.folder = WideFileName(folder_.Path(""));
  console_ = std::make_unique<ConsoleChild>(console);
  if (console.alone) return;
  TextScreen form;
  MainScreen(form, kVersionText);
  const std::string differences = WaitUntilShown(form);
  if (!differences.empty()) throw std::runtime_error("the form is not shown:\n" + differences);
}

void ConsoleRun::Type(std::string_view text) {
  Type(std::u16string(text.begin(), text.end()), text);
}

void ConsoleRun::Type(std::u16string_view text, std::string_view glyphs) {
  console_->Type(text);
  expectedKeys_.Type(glyphs);
}

void ConsoleRun::Press(const KeyStroke& key) {
  console_->Press(key);
  expectedKeys_.Press(key.key);
}

void ConsoleRun::PressInExpectedOnly(Key key) { expectedKeys_.Press(key); }

void ConsoleRun::Line(std::string_view text) {
  Type(text);
  Press(strokes::kEnter);
}

void ConsoleRun::AnswerTheRest() {
  const std::vector<std::string> answers =
      FormAnswers(ExampleSettings("uploads.lst", "uploads.htm"));
  for (std::size_t at = 2; at < answers.size(); ++at) Line(answers[at]);
}

void ConsoleRun::PutInExpected(const std::string& name, const std::string& contents) {
  expectedFiles_.files[name] = contents;
}

void ConsoleRun::StopExpectedConversion() {
  expectedStop_.cause = StopCause::kBreakKey;
  expectedFiles_.stops = &expectedStop_;
}

const TextScreen& ConsoleRun::ExpectedScreen() {
  if (!expectedRan_) {
    FixedClock clock(date_);
    ProgramHost host{expectedKeys_, expectedDisplay_, clock, expectedFiles_};
    RunMainSequence(host, expectedScreen_);
    expectedRan_ = true;
  }
  return *expectedDisplay_.GivenBack();
}

std::string ConsoleRun::ExpectedFile(const std::string& name) {
  ExpectedScreen();
  return expectedFiles_.files.at(name);
}

std::string ConsoleRun::DifferencesFrom(const TextScreen& screen, int rows) const {
  std::string differences;
  for (int row = 1; row <= rows; ++row) {
    const std::vector<ConsoleCell> cells = console_->Row(row);
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const ConsoleCell expected = ConsoleCellOf(screen.Cell(row, column));
      const ConsoleCell& shown = cells[static_cast<std::size_t>(column - 1)];
      if (shown == expected) continue;
      differences += "row " + std::to_string(row) + ", column " + std::to_string(column) + ": " +
                     CellText(shown) + " instead of " + CellText(expected) + "\n";
    }
  }
  return differences;
}

std::string ConsoleRun::WaitUntilShown(const TextScreen& screen) const {
  std::string differences;
  console_->WaitUntil([&] {
    differences = DifferencesFrom(screen);
    return differences.empty();
  });
  return differences;
}

bool ConsoleRun::FileExists(const std::string& name) const {
  return GetFileAttributesW(WideFileName(folder_.Path(name)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ConsoleRun::WaitForFile(const std::string& name) const {
  const ChangeNotification changes = NotifyNamesChanged(WideFileName(folder_.Path("")));
  const auto limit = std::chrono::steady_clock::now() + kConsoleWaitLimit;
  while (!FileExists(name)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        limit - std::chrono::steady_clock::now());
    if (left.count() <= 0 ||
        WaitForSingleObject(changes.get(), static_cast<DWORD>(left.count())) != WAIT_OBJECT_0) {
      return false;
    }
    FindNextChangeNotification(changes.get());
  }
  return true;
}

std::string ConsoleRun::File(const std::string& name) const {
  return ReadWholeFile(folder_.Path(name));
}

}  // namespace dirweave::test
