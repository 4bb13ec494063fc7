// Runs a program with its standard output on this process's console and reads back what it
// left there, for the end-to-end tests:
//   run_on_console PROGRAM INPUT ROWS
// starts PROGRAM with standard input from the file INPUT and standard output and error on the
// console (CONOUT$), waits for it, then writes the console's rows from the cursor's row at the
// start to its row at the end into the file ROWS: the characters of the cells as UTF-8, without
// trailing blanks, each row ended by a line feed. Ends with PROGRAM's exit status.

#include <cstdio>
#include <string>
#include <vector>

#include "win/windows_api.h"

namespace {

/// An inheritable handle of `name` opened with `access`.
HANDLE OpenInherited(const char* name, DWORD access, DWORD creation) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, creation,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

/// Starts `program` with the standard handles given and waits for its end; its exit status.
DWORD RunWith(const char* program, HANDLE input, HANDLE console) {
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = console;
  startup.hStdError = console;
  PROCESS_INFORMATION process{};
  std::string commandLine = std::string("\"") + program + "\"";
  if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                     &startup, &process) == 0) {
    std::fprintf(stderr, "run_on_console: cannot start %s (error %lu)\n", program, GetLastError());
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}

/// Row `row` of the console as UTF-8, without its trailing blanks.
std::string RowText(HANDLE console, int row, int columns) {
  std::vector<CHAR_INFO> cells(static_cast<std::size_t>(columns));
  SMALL_RECT area{0, static_cast<SHORT>(row), static_cast<SHORT>(columns - 1),
                  static_cast<SHORT>(row)};
  ReadConsoleOutputW(console, cells.data(), COORD{static_cast<SHORT>(columns), 1}, COORD{0, 0},
                     &area);
  std::wstring wide;
  for (const CHAR_INFO& cell : cells) wide += cell.Char.UnicodeChar;
  wide.erase(wide.find_last_not_of(L' ') + 1);
  std::string text(wide.size() * 3, '\0');
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                          static_cast<int>(text.size()), nullptr, nullptr);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

CONSOLE_SCREEN_BUFFER_INFO InfoOf(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(console, &info);
  return info;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: run_on_console PROGRAM INPUT ROWS\n", stderr);
    return 2;
  }
  const HANDLE console = OpenInherited("CONOUT$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  const HANDLE input = OpenInherited(argv[2], GENERIC_READ, OPEN_EXISTING);
  if (console == INVALID_HANDLE_VALUE || input == INVALID_HANDLE_VALUE) {
    std::fputs("run_on_console: no console, or no input file\n", stderr);
    return 2;
  }
  const int firstRow = InfoOf(console).dwCursorPosition.Y;
  const DWORD status = RunWith(argv[1], input, console);
  const CONSOLE_SCREEN_BUFFER_INFO end = InfoOf(console);
  std::FILE* rows = std::fopen(argv[3], "wb");
  if (rows == nullptr) return 2;
  for (int row = firstRow; row < end.dwCursorPosition.Y; ++row) {
    std::fprintf(rows, "%s\n", RowText(console, row, end.dwSize.X).c_str());
  }
  std::fclose(rows);
  return static_cast<int>(status);
}
