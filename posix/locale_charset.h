#pragma once

#include "host/charset.h"

namespace dirweave {

/// The charset of the locale the environment selects for LC_CTYPE. The process's own locale is
/// left as it is. When the environment names a locale that is not installed, its codeset is
/// taken from the name (LC_ALL, then LC_CTYPE, then LANG).
Charset CharsetOfEnvironment();

}  // namespace dirweave
