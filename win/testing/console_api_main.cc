// The main of the tests that drive a program through the console API. They leave this
// process's console for the program's, so output written to that console would be lost: a run
// whose standard output is a console runs the tests in a copy of itself that writes into a
// pipe, and passes on what comes through it.

#include <gtest/gtest.h>

#include <string>

#include "win/handle.h"
#include "win/is_console.h"
#include "win/windows_api.h"

namespace {

constexpr wchar_t kRelayed[] = L"DIRWEAVE_CONSOLE_TESTS_RELAYED";

/// Runs this program again with `output` as its standard output and error; its process.
dirweave::Handle StartRelayed(HANDLE output) {
  SetEnvironmentVariableW(kRelayed, L"1");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  startup.hStdError = output;
  std::wstring commandLine = GetCommandLineW();
  PROCESS_INFORMATION started{};
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                     &startup, &started) == 0) {
    return dirweave::Handle();
  }
  CloseHandle(started.hThread);
  return dirweave::Handle(started.hProcess);
}

/// Runs the tests in a copy of this program and copies what it writes to this console; its
/// exit status.
int RunRelayed() {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  if (CreatePipe(&reading, &writing, &inherited, 0) == 0) return 1;
  dirweave::Handle readEnd(reading);
  dirweave::Handle writeEnd(writing);
  SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
  const dirweave::Handle tests = StartRelayed(writing);
  writeEnd.Close();
  if (!tests.valid()) return 1;
  char buffer[4096];
  DWORD count = 0;
  const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  while (ReadFile(reading, buffer, sizeof buffer, &count, nullptr) != 0 && count > 0) {
    DWORD written = 0;
    WriteFile(console, buffer, count, &written, nullptr);
  }
  WaitForSingleObject(tests.get(), INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(tests.get(), &status);
  return static_cast<int>(status);
}

}  // namespace

int main(int argc, char** argv) {
  const bool relayed = GetEnvironmentVariableW(kRelayed, nullptr, 0) != 0;
  if (!relayed && (dirweave::IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)) ||
                   dirweave::IsConsole(GetStdHandle(STD_ERROR_HANDLE)))) {
    return RunRelayed();
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
