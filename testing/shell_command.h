#pragma once

#include <string>

namespace dirweave::test {

/// Runs `command` with /bin/sh as a child (see ChildProcess), its standard input and errors
/// this process's, waits for it and returns what it wrote to its standard output.
std::string RunCommand(const std::string& command);

/// `text` quoted for /bin/sh: in single quotes, each quote in it written as '\''.
std::string ShellQuote(const std::string& text);

}  // namespace dirweave::test
