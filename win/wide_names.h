#pragma once

// File names as the answers hold them (code page 437) and as Windows takes them (UTF-16).

#include <string>

namespace dirweave {

/// Refuses a name before the system sees it: RunError 52 when it is empty; 64 when it holds a
/// byte below 32, one of * ? " < > |, or a colon anywhere but after a leading drive letter. A
/// verbatim name, `\\?\` and then an absolute name on a drive (`\\?\C:\...`) or a share
/// (`\\?\UNC\server\share...`), is checked so after its prefix; any other verbatim name is
/// 64, and so is one holding a slash or a part of one or two dots, which it would not resolve.
void CheckWindowsFileName(const std::string& name);

/// `name`, whose bytes are code page 437 characters, as UTF-16: ASCII as it is, every other
/// byte as the Unicode character of its glyph. Nothing is shortened or cut.
std::wstring WideFileName(const std::string& name);

/// The root of the drive that `name` begins with ("Q:\"), also after a verbatim prefix, or
/// empty when it names no drive.
std::wstring DriveRootOf(const std::string& name);

}  // namespace dirweave
