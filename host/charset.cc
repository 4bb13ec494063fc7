#include "host/charset.h"

#include <cctype>
#include <string>

namespace dirweave {

namespace {

/// Upper case without '-' and '_', so "utf-8", "UTF8" and "Utf_8" compare equal.
std::string Normalised(std::string_view name) {
  std::string result;
  for (char c : name) {
    if (c == '-' || c == '_') continue;
    result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return result;
}

}  // namespace

Charset CharsetForCodeset(std::string_view codeset) {
  const std::string name = Normalised(codeset);
  if (name == "UTF8") return Charset::kUtf8;
  if (name == "IBM437" || name == "CP437" || name == "437") return Charset::kCp437;
  return Charset::kAscii;
}

std::string_view CodesetOfLocaleName(std::string_view localeName) {
  const std::size_t dot = localeName.find('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view rest = localeName.substr(dot + 1);
  return rest.substr(0, rest.find('@'));
}

}  // namespace dirweave
