#pragma once

#include <exception>

namespace dirweave {

/// A failure of a file, screen, text or number operation. It carries one error number (1-255),
/// the only thing the error window shows. Raised where the failure happens; never returned.
class RunError : public std::exception {
 public:
  explicit RunError(int number) noexcept : number_(number) {}

  /// The error number, 1-255.
  int number() const noexcept { return number_; }

  const char* what() const noexcept override { return "dirweave run error"; }

 private:
  int number_;
};

}  // namespace dirweave
