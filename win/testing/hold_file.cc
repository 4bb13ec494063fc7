// Holds a file open as another program would (an editor, a virus scanner, a sync client), for
// the end-to-end tests:
//   hold_file FILE RELEASE
// opens FILE for writing, sharing it with nobody (creating it if need be), writes "held" on
// standard output, and keeps it open until the file RELEASE exists (a minute at most).

#include <cstdio>

#include "win/windows_api.h"

namespace {

constexpr int kMaxWaits = 1200;
constexpr DWORD kWaitStep = 50;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: hold_file FILE RELEASE\n", stderr);
    return 2;
  }
  const HANDLE file =
      CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold_file: cannot open %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  std::puts("held");
  std::fflush(stdout);
  for (int wait = 0; wait < kMaxWaits && GetFileAttributesA(argv[2]) == INVALID_FILE_ATTRIBUTES;
       ++wait) {
    Sleep(kWaitStep);
  }
  CloseHandle(file);
  return 0;
}
