#include "app/unexpected_failure.h"

#include <cstdio>
#include <exception>

namespace dirweave {

int RunReportingUnexpectedFailures(const std::function<int()>& run) {
  try {
    return run();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "dirweave: unexpected failure: %s\n", failure.what());
  } catch (...) {
    std::fprintf(stderr, "dirweave: unexpected failure\n");
  }
  return kUnexpectedFailureStatus;
}

}  // namespace dirweave
