// Checking names and turning them into UTF-16.

#include "win/wide_names.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "chars/cp437.h"
#include "errors/error_numbers.h"
#include "errors/run_error.h"

namespace dirweave {

namespace {

constexpr unsigned char kFirstPrintable = 32;
constexpr std::string_view kForbidden = "*?\"<>|";
constexpr std::string_view kVerbatim = "\\\\?\\";
constexpr std::string_view kVerbatimShare = "UNC\\";

bool StartsWithDrive(std::string_view name) {
  return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) != 0 &&
         name[0] < 127 && name[1] == ':';
}

/// `name` without its verbatim prefix `\\?\`, if it has one.
std::string_view WithoutVerbatimPrefix(std::string_view name) {
  if (name.starts_with(kVerbatim)) name.remove_prefix(kVerbatim.size());
  return name;
}

/// True when `rest`, a verbatim name after its `\\?\`, begins with a share: UNC\server\share.
bool StartsWithShare(std::string_view rest) {
  if (rest.size() < kVerbatimShare.size()) return false;
  for (std::size_t i = 0; i < kVerbatimShare.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(rest[i])) != kVerbatimShare[i]) return false;
  }
  rest.remove_prefix(kVerbatimShare.size());
  const std::size_t end = rest.find('\\');
  return end != 0 && end != std::string_view::npos && end + 1 < rest.size() &&
         rest[end + 1] != '\\';
}

/// True when a part of `rest` between backslashes is one dot or two, or `rest` holds a slash:
/// a verbatim name reaches the file system as it is, where neither is resolved.
bool HoldsUnresolvedParts(std::string_view rest) {
  if (rest.find('/') != std::string_view::npos) return true;
  for (std::size_t start = 0; start <= rest.size();) {
    const std::size_t end = std::min(rest.find('\\', start), rest.size());
    const std::string_view part = rest.substr(start, end - start);
    if (part == "." || part == "..") return true;
    start = end + 1;
  }
  return false;
}

/// Refuses with 64 a verbatim name (`rest` after its `\\?\`) that is not absolute on a drive
/// (X:\...) or a share (UNC\server\share...), or that holds parts only a plain name resolves.
void CheckVerbatimName(std::string_view rest) {
  const bool onDrive = StartsWithDrive(rest) && rest.size() > 2 && rest[2] == '\\';
  if ((!onDrive && !StartsWithShare(rest)) || HoldsUnresolvedParts(rest)) {
    throw RunError(error_number::kMalformedName);
  }
}

}  // namespace

void CheckWindowsFileName(const std::string& name) {
  if (name.empty()) throw RunError(error_number::kBadFileNameOrNumber);
  const std::string_view rest = WithoutVerbatimPrefix(name);
  if (rest.size() != name.size()) CheckVerbatimName(rest);
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const auto byte = static_cast<unsigned char>(rest[i]);
    const bool driveColon = i == 1 && StartsWithDrive(rest);
    if (byte < kFirstPrintable || kForbidden.find(rest[i]) != std::string_view::npos ||
        (rest[i] == ':' && !driveColon)) {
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
  const std::string_view rest = WithoutVerbatimPrefix(name);
  if (!StartsWithDrive(rest)) return {};
  return std::wstring{static_cast<wchar_t>(rest[0]), L':', L'\\'};
}

}  // namespace dirweave
