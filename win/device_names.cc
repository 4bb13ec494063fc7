// The system's own answer to whether a name is a device.

#include "win/device_names.h"

#include "win/wide_names.h"
#include "win/windows_api.h"

namespace dirweave {

namespace {

constexpr std::wstring_view kDeviceSpace = L"\\\\.\\";

}  // namespace

std::wstring FullPathName(const std::string& name) {
  const std::wstring wide = WideFileName(name);
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return {};
    if (length < full.size()) return full.substr(0, length);
    // Too small: `length` is the room the whole name needs, its end included.
    full.assign(length, L'\0');
  }
}

bool IsDevicePath(std::wstring_view fullPath) { return fullPath.starts_with(kDeviceSpace); }

bool NamesDevice(const std::string& name) { return IsDevicePath(FullPathName(name)); }

}  // namespace dirweave
