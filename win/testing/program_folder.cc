// The folder of the running test program.

#include "win/testing/program_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "win/windows_api.h"

namespace dirweave::test {

namespace {

std::wstring ThisProgram() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) throw std::runtime_error("GetModuleFileNameW failed");
    if (length < path.size()) return std::wstring(path.data(), length);
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::wstring BesideThisProgram(const std::wstring& name) {
  return (std::filesystem::path(ThisProgram()).parent_path() / name).wstring();
}

std::string ReadBesideThisProgram(const std::wstring& name) {
  const std::filesystem::path path = BesideThisProgram(name);
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace dirweave::test
