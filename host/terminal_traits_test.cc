#include "host/terminal_traits.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace dirweave {
namespace {

EnvironmentLookup Lookup(const std::map<std::string, std::string>& variables) {
  return [variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
}

TEST(TerminalTraits, TheCharsetIsKept) {
  EXPECT_EQ(TraitsFromEnvironment(Charset::kCp437, Lookup({})).charset, Charset::kCp437);
  EXPECT_EQ(TraitsFromEnvironment(Charset::kUtf8, Lookup({})).charset, Charset::kUtf8);
}

TEST(TerminalTraits, OnlyGnuScreenItselfErasesWithoutBackground) {
  struct Case {
    std::map<std::string, std::string> variables;
    bool keepsBackground;
  };
  const Case cases[] = {
      {{{"TERM", "xterm-256color"}}, true},
      {{{"TERM", "screen"}, {"STY", "1234.pts-0.host"}}, false},
      {{{"TERM", "screen"}, {"STY", "1234.pts-0.host"}, {"TMUX", "tmux-socket,1,0"}}, true},
      {{{"TERM", "tmux-256color"}, {"TMUX", "tmux-socket,1,0"}}, true},
      {{{"STY", ""}}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TraitsFromEnvironment(Charset::kUtf8, Lookup(c.variables)).erasingKeepsBackground,
              c.keepsBackground);
  }
}

TEST(TerminalTraits, TheLinuxConsoleGetsItsOwnCursorCodes) {
  struct Case {
    const char* term;
    CursorShapeCodes codes;
  };
  const Case cases[] = {
      {"linux", CursorShapeCodes::kLinuxConsole},
      {"linux-16color", CursorShapeCodes::kLinuxConsole},
      {"xterm", CursorShapeCodes::kDecscusr},
      {"linuxish", CursorShapeCodes::kDecscusr},
      {"", CursorShapeCodes::kDecscusr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TraitsFromEnvironment(Charset::kUtf8, Lookup({{"TERM", c.term}})).cursorShapeCodes,
              c.codes)
        << c.term;
  }
  EXPECT_EQ(TraitsFromEnvironment(Charset::kUtf8, Lookup({})).cursorShapeCodes,
            CursorShapeCodes::kDecscusr);
}

}  // namespace
}  // namespace dirweave
