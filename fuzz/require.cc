// The check of a fuzz target: a failed one ends the run with its message.
#include "fuzz/require.h"

#include <cstdio>
#include <cstdlib>

namespace dirweave::fuzz {

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace dirweave::fuzz
