// The temporary folder and whole-file helpers of the Windows tests.

#include "win/testing/temp_folder.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "chars/cp437.h"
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

/// `wide` in code page 437, or nothing when one of its characters has no place in it.
std::optional<std::string> Cp437Of(const std::wstring& wide) {
  std::string name;
  for (const wchar_t unit : wide) {
    const std::optional<std::uint8_t> glyph = Cp437FromUnicode(static_cast<char32_t>(unit));
    if (!glyph) return std::nullopt;
    name += static_cast<char>(*glyph);
  }
  return name;
}

/// The system's temporary folder as a code page 437 name: under its short name when code
/// page 437 cannot spell its long one (a user name in Cyrillic letters, say).
std::string TemporaryBase() {
  const std::wstring base = std::filesystem::temp_directory_path().wstring();
  if (std::optional<std::string> name = Cp437Of(base)) return *name;
  std::wstring shortName(MAX_PATH, L'\0');
  const DWORD length =
      GetShortPathNameW(base.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
  if (length > 0 && length < shortName.size()) {
    shortName.resize(length);
    if (std::optional<std::string> name = Cp437Of(shortName)) return *name;
  }
  throw std::runtime_error("the temporary folder has no name in code page 437: set TEMP");
}

}  // namespace

TempFolder::TempFolder() {
  const std::string base = TemporaryBase();
  path_ = base + (base.ends_with('\\') ? "" : "\\") + "dirweave-test-" +
          std::to_string(GetCurrentProcessId()) + "-" + std::to_string(folderCount++);
  RemoveTree(L"\\\\?\\" + WideFileName(path_));
  std::filesystem::create_directory(std::filesystem::path(WideFileName(path_)));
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
