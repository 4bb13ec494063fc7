// The manifest that dirweave.exe carries, read back from the program's resources.

#include <gtest/gtest.h>

#include <string>

#include "win/windows_api.h"

namespace dirweave {
namespace {

/// The program's path: beside these tests (as the test zip packs them), or where
/// DIRWEAVE_PROGRAM_FROM_TESTS says it lies seen from them in the build folder.
std::wstring ProgramPath() {
  std::wstring folder(MAX_PATH, L'\0');
  folder.resize(GetModuleFileNameW(nullptr, folder.data(), static_cast<DWORD>(folder.size())));
  folder.resize(folder.find_last_of(L'\\') + 1);
  const std::wstring beside = folder + L"dirweave.exe";
  if (GetFileAttributesW(beside.c_str()) != INVALID_FILE_ATTRIBUTES) return beside;
  std::wstring path = folder;
  for (const char c : std::string(DIRWEAVE_PROGRAM_FROM_TESTS)) {
    path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  return path;
}

/// The manifest in the resources of `program` (resource 1 of type 24, RT_MANIFEST); empty
/// when it has none.
std::string ManifestOf(const std::wstring& program) {
  const HMODULE module = LoadLibraryExW(program.c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return {};
  std::string text;
  if (const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    const void* bytes = LockResource(LoadResource(module, found));
    if (bytes != nullptr)
      text.assign(static_cast<const char*>(bytes), SizeofResource(module, found));
  }
  FreeLibrary(module);
  return text;
}

TEST(ProgramManifestTest, DeclaresLongPathsAndTheWindowsVersions) {
  const std::string manifest = ManifestOf(ProgramPath());
  ASSERT_FALSE(manifest.empty()) << "the program carries no manifest";
  EXPECT_NE(manifest.find("<windowsSettings "
                          "xmlns:ws2=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"),
            std::string::npos);
  EXPECT_NE(manifest.find("<ws2:longPathAware>true</ws2:longPathAware>"), std::string::npos);
  // Windows 10 and 11 share one id.
  EXPECT_NE(manifest.find("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"),
            std::string::npos);
  EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos);
  // The code page of the narrow calls stays the system's.
  EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos);
}

}  // namespace
}  // namespace dirweave
