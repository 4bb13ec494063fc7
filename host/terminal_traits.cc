#include "host/terminal_traits.h"

#include <string_view>

namespace dirweave {

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

bool IsLinuxConsole(const char* term) {
  if (!IsSet(term)) return false;
  const std::string_view name = term;
  return name == "linux" || name.starts_with("linux-");
}

}  // namespace

TerminalTraits TraitsFromEnvironment(Charset charset, const EnvironmentLookup& lookup) {
  TerminalTraits traits;
  traits.charset = charset;
  traits.erasingKeepsBackground = !(IsSet(lookup("STY")) && !IsSet(lookup("TMUX")));
  if (IsLinuxConsole(lookup("TERM"))) traits.cursorShapeCodes = CursorShapeCodes::kLinuxConsole;
  return traits;
}

}  // namespace dirweave
