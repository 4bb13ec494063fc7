#include "posix/locale_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string_view>

namespace dirweave {

namespace {

/// The locale name the environment gives for LC_CTYPE, as setlocale would pick it.
std::string_view LocaleNameOfEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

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
