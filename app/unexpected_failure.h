#pragma once

// How both programs end when something fails that no part of them expected.

#include <functional>

namespace dirweave {

/// The exit status of a run that an unexpected failure ended.
inline constexpr int kUnexpectedFailureStatus = 70;

/// Runs `run` and returns its status. An exception that escapes it is reported on one line of
/// standard error ("dirweave: unexpected failure: " and what it says) and gives
/// kUnexpectedFailureStatus.
int RunReportingUnexpectedFailures(const std::function<int()>& run);

}  // namespace dirweave
