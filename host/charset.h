#pragma once

#include <string_view>

namespace dirweave {

/// How glyphs travel to and from the terminal.
enum class Charset {
  kUtf8,   ///< each glyph as the UTF-8 form of its Unicode character
  kCp437,  ///< the code page 437 bytes as they are
  kAscii,  ///< plain ASCII stand-ins
};

/// The charset for a codeset name as nl_langinfo(CODESET) gives it: "UTF-8" (any case, with or
/// without the dash) is kUtf8; "IBM437", "CP437", "IBM-437" and the like are kCp437; anything
/// else is kAscii.
Charset CharsetForCodeset(std::string_view codeset);

/// The codeset part of a locale name: "UTF-8" for "en_US.UTF-8@euro"; empty when there is none.
std::string_view CodesetOfLocaleName(std::string_view localeName);

}  // namespace dirweave
