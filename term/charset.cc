#include "term/charset.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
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

/// The locale name the environment gives for LC_CTYPE, as setlocale would pick it.
std::string_view LocaleNameOfEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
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

Charset CharsetOfEnvironment() {
  // A locale object of its own leaves the process's locale (and so every ctype rule the other
  // parts of the program rely on) untouched.
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) {
    return CharsetForCodeset(CodesetOfLocaleName(LocaleNameOfEnvironment()));
  }
  const Charset charset = CharsetForCodeset(nl_langinfo_l(CODESET, locale));
  freelocale(locale);
  return charset;
}

}  // namespace dirweave
