#pragma once

// Where a test program finds what is packed beside it.

#include <string>

namespace dirweave::test {

/// The path of `name` in the folder of the running program's own .exe, so that a test finds
/// the program it drives and its fixtures in the build folder and in an unpacked test zip
/// alike.
std::wstring BesideThisProgram(const std::wstring& name);

/// The whole of the file `name` beside the running program; throws when it cannot be read.
std::string ReadBesideThisProgram(const std::wstring& name);

}  // namespace dirweave::test
