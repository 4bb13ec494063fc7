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

/// The part of `name` after its last slash or backslash (or drive colon), up to its first dot.
std::string BaseOfLastPart(const std::string& name) {
  const std::size_t start = name.find_last_of("\\/:");
  std::string base = name.substr(start == std::string::npos ? 0 : start + 1);
  base = base.substr(0, base.find('.'));
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return base;
}

bool IsNumberedDevice(const std::string& base) {
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

}  // namespace

bool IsDeviceName(const std::string& name) {
  if (name.starts_with("\\\\.\\") || name.starts_with("//./")) return true;
  const std::string base = BaseOfLastPart(name);
  return base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" ||
         base == "CONOUT$" || IsNumberedDevice(base);
}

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
