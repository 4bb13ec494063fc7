// Gives the console tests a console of their own when they start without one that answers.

#include <gtest/gtest.h>

#include "win/windows_api.h"

namespace dirweave::test {

namespace {

bool ConsoleAnswers() {
  const HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return false;
  CloseHandle(input);
  return true;
}

/// Before the first test: a process started without a console (from a pipe, or by wine
/// without a terminal, which leaves it one that does not answer) leaves it and makes its own.
class OwnConsole : public ::testing::Environment {
 public:
  void SetUp() override {
    if (ConsoleAnswers()) return;
    FreeConsole();
    ASSERT_NE(AllocConsole(), 0) << "no console could be made (error " << GetLastError() << ")";
  }
};

[[maybe_unused]] ::testing::Environment* const ownConsole =
    ::testing::AddGlobalTestEnvironment(new OwnConsole);

}  // namespace

}  // namespace dirweave::test
