// The console's modes, cursor and colours saved at start and given back, also after a crash.

#include "win/console/console_modes.h"

#include "host/console_mode_rule.h"

namespace dirweave {

namespace {

/// What the console held at start, for the normal ending and for the exception filter.
struct Saved {
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  ConsoleInputModes inputModes{};
  DWORD outputMode = 0;
  CONSOLE_CURSOR_INFO cursor{25, TRUE};
  WORD attributes = 0x07;
  bool armed = false;
  LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
};

Saved saved;

void GiveBackModesAndCursor() {
  SetConsoleMode(saved.input, saved.inputModes.restore);
  SetConsoleMode(saved.output, saved.outputMode);
  SetConsoleCursorInfo(saved.output, &saved.cursor);
  FlushConsoleInputBuffer(saved.input);
}

LONG WINAPI GiveBackOnCrash(EXCEPTION_POINTERS* exception) {
  if (saved.armed) {
    saved.armed = false;
    GiveBackModesAndCursor();
    SetConsoleTextAttribute(saved.output, saved.attributes);
  }
  if (saved.previousFilter != nullptr) return saved.previousFilter(exception);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

ConsoleModes::ConsoleModes(HANDLE input, HANDLE output) {
  saved.input = input;
  saved.output = output;
  DWORD inputMode = 0;
  GetConsoleMode(input, &inputMode);
  saved.inputModes = InputModesFor(inputMode);
  GetConsoleMode(output, &saved.outputMode);
  GetConsoleCursorInfo(output, &saved.cursor);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output, &info) != 0) saved.attributes = info.wAttributes;
  saved.armed = true;
  saved.previousFilter = SetUnhandledExceptionFilter(&GiveBackOnCrash);
}

ConsoleModes::~ConsoleModes() {
  Restore();
  SetUnhandledExceptionFilter(saved.previousFilter);
}

void ConsoleModes::EnterForm() {
  // Without ENABLE_QUICK_EDIT_MODE a mouse click cannot start a selection that stops output.
  SetConsoleMode(saved.input, saved.inputModes.form);
}

void ConsoleModes::AllowBreakSignal() { SetConsoleMode(saved.input, saved.inputModes.conversion); }

void ConsoleModes::Restore() {
  if (!saved.armed) return;
  saved.armed = false;
  GiveBackModesAndCursor();
}

void ConsoleModes::FinishElsewhere(StopCause) noexcept { Restore(); }

const CONSOLE_CURSOR_INFO& ConsoleModes::ownCursor() const { return saved.cursor; }

}  // namespace dirweave
