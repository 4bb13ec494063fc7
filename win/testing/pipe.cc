// The anonymous pipe of the Windows tests.

#include "win/testing/pipe.h"

#include <stdexcept>

namespace dirweave::test {

Pipe::Pipe() {
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  if (CreatePipe(&reading, &writing, nullptr, 0) == 0) throw std::runtime_error("no pipe");
  readEnd = Handle(reading);
  writeEnd = Handle(writing);
}

void Pipe::Send(const std::string& bytes) const {
  DWORD written = 0;
  if (WriteFile(writeEnd.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                nullptr) == 0 ||
      written != bytes.size()) {
    throw std::runtime_error("pipe write failed");
  }
}

unsigned long Pipe::Waiting() const {
  DWORD available = 0;
  PeekNamedPipe(readEnd.get(), nullptr, 0, nullptr, &available, nullptr);
  return available;
}

}  // namespace dirweave::test
