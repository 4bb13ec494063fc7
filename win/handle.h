#pragma once

// Ownership of one Win32 handle.

#include <utility>

#include "win/windows_api.h"

namespace dirweave {

/// Owns a handle from its open to its close; an invalid handle owns nothing.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  /// Gives up the handle without closing it (another thread still waits on it); returns it.
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  /// Closes it now; returns the Win32 error of a failed close, 0 when it closed (or held
  /// nothing).
  DWORD Close() {
    const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return 0;
    return CloseHandle(handle) != 0 ? 0 : GetLastError();
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace dirweave
