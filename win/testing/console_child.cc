// The program under test in a console of its own, driven by input records and read as cells.

#include "win/testing/console_child.h"

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "win/testing/program_folder.h"

namespace dirweave::test {

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
/// How long a wait looks at the program's end before it asks again what the screen shows.
constexpr DWORD kLookStep = 20;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + " failed (error " + std::to_string(GetLastError()) + ")");
}

BOOL WINAPI IgnoreEvent(DWORD /*event*/) { return TRUE; }

/// A pipe (read end, write end) whose end `childEnd` (0 or 1) a child inherits.
std::array<Handle, 2> InheritedPipe(std::size_t childEnd) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  if (CreatePipe(&reading, &writing, &inherited, 0) == 0) Fail("CreatePipe");
  std::array<Handle, 2> ends{Handle(reading), Handle(writing)};
  SetHandleInformation(ends[1 - childEnd].get(), HANDLE_FLAG_INHERIT, 0);
  return ends;
}

/// Starts `program`; its main thread goes to `thread` when that is given, else it is closed.
Handle Start(const std::wstring& program, STARTUPINFOW& startup, DWORD flags, const wchar_t* folder,
             DWORD& processId, Handle* thread = nullptr) {
  std::wstring commandLine = L"\"" + program + L"\"";
  PROCESS_INFORMATION started{};
  if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                     folder, &startup, &started) == 0) {
    Fail("starting " + std::string(program.begin(), program.end()));
  }
  Handle mainThread(started.hThread);
  if (thread != nullptr) *thread = std::move(mainThread);
  processId = started.dwProcessId;
  return Handle(started.hProcess);
}

Handle OpenConsole(const wchar_t* name) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE handle =
      CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherited, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) Fail("opening the console");
  return Handle(handle);
}

bool Ended(const Handle& process) { return WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0; }

}  // namespace

bool RunsUnderWine() {
  const HMODULE system = GetModuleHandleW(L"ntdll.dll");
  return system != nullptr && GetProcAddress(system, "wine_get_version") != nullptr;
}

ConsoleChild::ConsoleChild(const Options& options) : options_(options) {
  static const bool ignoring = SetConsoleCtrlHandler(&IgnoreEvent, TRUE) != 0;
  if (!ignoring) Fail("SetConsoleCtrlHandler");
  MakeConsole(BesideThisProgram(L"console_holder.exe"));
  if (options.inputMode) SetConsoleMode(input_.get(), *options.inputMode);
  if (options.outputMode) SetConsoleMode(output_.get(), *options.outputMode);
  if (options.cursor) SetConsoleCursorInfo(output_.get(), &*options.cursor);
  modesBefore_ = ModesNow();
  cursorBefore_ = CursorNow();
  if (!options.alone) StartProgram(0);
}

ConsoleChild::~ConsoleChild() {
  if (program_.valid() && !Ended(program_)) {
    TerminateProcess(program_.get(), 1);
    WaitForSingleObject(program_.get(), INFINITE);
  }
  Detach();
}

void ConsoleChild::MakeConsole(const std::wstring& holder) {
  std::array<Handle, 2> release = InheritedPipe(0);
  std::array<Handle, 2> ready = InheritedPipe(1);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW | STARTF_USECOUNTCHARS;
  startup.wShowWindow = SW_SHOWNOACTIVATE;
  startup.dwXCountChars = kColumns;
  startup.dwYCountChars = kRows;
  startup.hStdInput = release[0].get();
  startup.hStdOutput = ready[1].get();
  startup.hStdError = ready[1].get();
  DWORD holderId = 0;
  const Handle holding = Start(holder, startup, CREATE_NEW_CONSOLE, nullptr, holderId);
  release[0].Close();
  ready[1].Close();
  char byte = 0;
  DWORD count = 0;
  if (ReadFile(ready[0].get(), &byte, 1, &count, nullptr) == 0 || count != 1) {
    Fail("waiting for the console holder");
  }
  if (!TryAttach(holderId)) Fail("AttachConsole");
  release[1].Close();
  WaitForSingleObject(holding.get(), INFINITE);
}

bool ConsoleChild::TryAttach(DWORD processId) {
  FreeConsole();
  if (AttachConsole(processId) == 0) return false;
  attached_ = true;
  input_ = OpenConsole(L"CONIN$");
  output_ = OpenConsole(L"CONOUT$");
  return true;
}

Handle ConsoleChild::StartProgram(DWORD flags) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input_.get();
  startup.hStdOutput = output_.get();
  startup.hStdError = output_.get();
  Handle thread;
  program_ = Start(options_.program, startup, flags, options_.folder.c_str(), programId_, &thread);
  return thread;
}

void ConsoleChild::StartAlone() {
  const Handle thread = StartProgram(CREATE_SUSPENDED);
  Detach();
  if (ResumeThread(thread.get()) == static_cast<DWORD>(-1)) Fail("ResumeThread");
}

void ConsoleChild::WriteRecords(const std::vector<INPUT_RECORD>& records) const {
  DWORD written = 0;
  if (WriteConsoleInputW(input_.get(), records.data(), static_cast<DWORD>(records.size()),
                         &written) == 0 ||
      written != records.size()) {
    Fail("WriteConsoleInputW");
  }
}

void ConsoleChild::Type(std::u16string_view text) const { WriteRecords(RecordsOfText(text)); }

void ConsoleChild::Press(const KeyStroke& key) const { WriteRecords(RecordsOfKey(key)); }

bool ConsoleChild::SendControlEvent(DWORD event) const {
  return GenerateConsoleCtrlEvent(event, 0) != 0;
}

SMALL_RECT ConsoleChild::Window() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output_.get(), &info) == 0) Fail("GetConsoleScreenBufferInfo");
  const SMALL_RECT window = info.srWindow;
  if (window.Right - window.Left + 1 < kColumns || window.Bottom - window.Top + 1 < kRows) {
    throw std::runtime_error("the console window is smaller than 80 x 25: " +
                             std::to_string(window.Right - window.Left + 1) + " x " +
                             std::to_string(window.Bottom - window.Top + 1));
  }
  return window;
}

std::vector<ConsoleCell> ConsoleChild::Row(int row) const {
  const SMALL_RECT window = Window();
  const auto top = static_cast<SHORT>(window.Top + row - 1);
  SMALL_RECT region{window.Left, top, static_cast<SHORT>(window.Left + kColumns - 1), top};
  std::array<CHAR_INFO, kColumns> read{};
  if (ReadConsoleOutputW(output_.get(), read.data(), COORD{kColumns, 1}, COORD{0, 0}, &region) ==
      0) {
    Fail("ReadConsoleOutputW");
  }
  std::vector<ConsoleCell> cells;
  for (const CHAR_INFO& cell : read) {
    cells.push_back(ConsoleCell{static_cast<char16_t>(cell.Char.UnicodeChar), cell.Attributes});
  }
  return cells;
}

std::u16string ConsoleChild::RowText(int row) const {
  std::u16string text;
  for (const ConsoleCell& cell : Row(row)) text += cell.character;
  return text;
}

bool ConsoleChild::WaitUntil(const std::function<bool()>& shown) const {
  const auto limit = std::chrono::steady_clock::now() + kConsoleWaitLimit;
  for (;;) {
    const bool ended = Ended(program_);
    if (shown()) return true;
    if (ended || std::chrono::steady_clock::now() >= limit) return false;
    WaitForSingleObject(program_.get(), kLookStep);
  }
}

bool ConsoleChild::WaitForText(int row, std::u16string_view text) const {
  return WaitUntil([&] { return RowText(row).find(text) != std::u16string::npos; });
}

std::optional<DWORD> ConsoleChild::WaitForExit() const {
  const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(kConsoleWaitLimit);
  if (WaitForSingleObject(program_.get(), static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD status = 0;
  if (GetExitCodeProcess(program_.get(), &status) == 0) Fail("GetExitCodeProcess");
  return status;
}

bool ConsoleChild::Running() const { return program_.valid() && !Ended(program_); }

ConsoleModePair ConsoleChild::ModesNow() const {
  ConsoleModePair modes;
  if (GetConsoleMode(input_.get(), &modes.input) == 0 ||
      GetConsoleMode(output_.get(), &modes.output) == 0) {
    Fail("GetConsoleMode");
  }
  return modes;
}

CONSOLE_CURSOR_INFO ConsoleChild::CursorNow() const {
  CONSOLE_CURSOR_INFO cursor{};
  if (GetConsoleCursorInfo(output_.get(), &cursor) == 0) Fail("GetConsoleCursorInfo");
  return cursor;
}

std::string ConsoleChild::ChangedSinceStart() const {
  const ConsoleModePair modes = ModesNow();
  const CONSOLE_CURSOR_INFO cursor = CursorNow();
  std::string changes;
  const auto compare = [&changes](const char* what, DWORD now, DWORD before) {
    if (now == before) return;
    char line[96];
    std::snprintf(line, sizeof line, "%s 0x%lX instead of 0x%lX\n", what, now, before);
    changes += line;
  };
  compare("input mode", modes.input, modesBefore_.input);
  compare("output mode", modes.output, modesBefore_.output);
  compare("cursor shown", static_cast<DWORD>(cursor.bVisible),
          static_cast<DWORD>(cursorBefore_.bVisible));
  compare("cursor size", cursor.dwSize, cursorBefore_.dwSize);
  return changes;
}

ConsolePosition ConsoleChild::CursorPlace() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output_.get(), &info) == 0) Fail("GetConsoleScreenBufferInfo");
  return ConsolePosition{info.dwCursorPosition.X - info.srWindow.Left,
                         info.dwCursorPosition.Y - info.srWindow.Top};
}

int ConsoleChild::ProcessCount() const {
  std::array<DWORD, 16> processes{};
  return static_cast<int>(GetConsoleProcessList(processes.data(), processes.size()));
}

void ConsoleChild::Detach() {
  if (!attached_) return;
  input_.Close();
  output_.Close();
  FreeConsole();
  attached_ = false;
}

bool ConsoleChild::Attach() { return attached_ || (!Ended(program_) && TryAttach(programId_)); }

}  // namespace dirweave::test
