// The check of a fuzz target: a failed one ends the run with its message.
#pragma once

namespace dirweave::fuzz {

/// abort() with a message on standard error when `condition` is false, so that libFuzzer
/// keeps the input that broke a check.
void Require(bool condition, const char* what);

}  // namespace dirweave::fuzz
