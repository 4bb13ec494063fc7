// Holds a console for the tests that drive a program through the console API:
//   console_holder
// Started with a console of its own and pipes as standard input and output, it writes one
// byte on its output once its console is there and keeps the console until its input ends.

#include "win/windows_api.h"

int main() {
  const char ready = 'r';
  DWORD written = 0;
  if (WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), &ready, 1, &written, nullptr) == 0) return 1;
  char buffer[16];
  DWORD count = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &count, nullptr) != 0 &&
         count > 0) {
  }
  return 0;
}
