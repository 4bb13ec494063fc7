// The temporary folder and whole-file helpers of the Windows tests.

#include "win/testing/temp_folder.h"

#include <atomic>
#include <filesystem>
#include <stdexcept>

#include "win/handle.h"
#include "win/wide_names.h"
#include "win/windows_api.h"

namespace dirweave::test {

namespace {

std::atomic<unsigned> folderCount{0};

/// Removes the folder `path` (a verbatim name, so that paths longer than 260 characters are
/// reached too) with all it holds; what cannot be removed stays.
void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveTree(path + L"\\" + name);
      } else {
        DeleteFileW((path + L"\\" + name).c_str());
      }
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
  }
  RemoveDirectoryW(path.c_str());
}

}  // namespace

TempFolder::TempFolder() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  const std::string name = "dirweave-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(folderCount++);
  const std::filesystem::path folder = base / name;
  RemoveTree(L"\\\\?\\" + folder.wstring());
  std::filesystem::create_directory(folder);
  path_ = folder.string();
}

TempFolder::~TempFolder() { RemoveTree(L"\\\\?\\" + WideFileName(path_)); }

std::string TempFolder::Path(const std::string& name) const { return path_ + "\\" + name; }

void WriteWholeFile(const std::string& path, const std::string& contents) {
  const Handle file(CreateFileW(WideFileName(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (!file.valid() ||
      WriteFile(file.get(), contents.data(), static_cast<DWORD>(contents.size()), &written,
                nullptr) == 0 ||
      written != contents.size()) {
    throw std::runtime_error("cannot write " + path);
  }
}

std::string ReadWholeFile(const std::string& path) {
  const Handle file(CreateFileW(WideFileName(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) throw std::runtime_error("cannot read " + path);
  std::string contents;
  char buffer[4096];
  DWORD count = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &count, nullptr) != 0 && count > 0) {
    contents.append(buffer, count);
  }
  return contents;
}

}  // namespace dirweave::test
