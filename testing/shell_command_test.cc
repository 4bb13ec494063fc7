#include "testing/shell_command.h"

#include <gtest/gtest.h>

#include <string>

namespace dirweave::test {
namespace {

TEST(RunCommand, ReturnsWhatTheShellWroteToItsOutputAlone) {
  EXPECT_EQ(RunCommand("echo one; echo two >&2; printf 'three'"), "one\nthree");
}

TEST(ShellQuote, KeepsEveryByteOfTheTextAsOneWord) {
  for (const std::string text : {"", "plain", "two words", "it's", "'$HOME' \"*\" `x` \\"}) {
    EXPECT_EQ(RunCommand("printf '%s|' " + ShellQuote(text)), text + "|") << text;
  }
}

}  // namespace
}  // namespace dirweave::test
