// Checking names and turning them into UTF-16.

#include "win/wide_names.h"

#include <cctype>
#include <string_view>

#include "chars/cp437.h"
#include "errors/error_numbers.h"
#include "errors/run_error.h"

namespace dirweave {

namespace {

constexpr unsigned char kFirstPrintable = 32;
constexpr std::string_view kForbidden = "*?\"<>|";

bool StartsWithDrive(const std::string& name) {
  return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) != 0 &&
         name[0] < 127 && name[1] == ':';
}

}  // namespace

void CheckWindowsFileName(const std::string& name) {
  if (name.empty()) throw RunError(error_number::kBadFileNameOrNumber);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    const bool driveColon = i == 1 && StartsWithDrive(name);
    if (byte < kFirstPrintable || kForbidden.find(name[i]) != std::string_view::npos ||
        (name[i] == ':' && !driveColon)) {
      throw RunError(error_number::kMalformedName);
    }
  }
}

std::wstring WideFileName(const std::string& name) {
  std::wstring wide;
  wide.reserve(name.size());
  for (const char byte : name) {
    const auto glyph = static_cast<unsigned char>(byte);
    // Every glyph of code page 437 lies in the Basic Multilingual Plane: one UTF-16 unit.
    wide += glyph < 128 ? static_cast<wchar_t>(glyph) : static_cast<wchar_t>(Cp437ToUnicode(glyph));
  }
  return wide;
}

std::wstring DriveRootOf(const std::string& name) {
  if (!StartsWithDrive(name)) return {};
  return std::wstring{static_cast<wchar_t>(name[0]), L':', L'\\'};
}

}  // namespace dirweave
