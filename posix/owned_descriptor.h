#pragma once

#include <utility>

namespace dirweave {

/// Closes `descriptor`; returns the errno of a failed close, 0 when it closed. An interrupted
/// close has released the descriptor all the same, so it counts as done.
int CloseDescriptor(int descriptor);

/// Owns a descriptor from its open to its close.
class OwnedDescriptor {
 public:
  explicit OwnedDescriptor(int descriptor) : descriptor_(descriptor) {}
  ~OwnedDescriptor() {
    if (descriptor_ >= 0) CloseDescriptor(descriptor_);
  }
  OwnedDescriptor(OwnedDescriptor&& other) noexcept
      : descriptor_(std::exchange(other.descriptor_, -1)) {}
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(OwnedDescriptor&&) = delete;

  int get() const { return descriptor_; }
  /// Closes it now; returns the errno of a failed close, 0 when it closed.
  int Close() { return CloseDescriptor(std::exchange(descriptor_, -1)); }

 private:
  int descriptor_;
};

}  // namespace dirweave
