#pragma once

// Which names Windows opens as devices rather than as files on a disk.

#include <string>
#include <string_view>

namespace dirweave {

/// True when `fullPath`, a name as GetFullPathNameW gives it, lies in the device space (`\\.\`):
/// the system opens a device (NUL, COM1, a named pipe), not a file on a disk.
bool IsDevicePath(std::wstring_view fullPath);

/// `name` (code page 437) made whole by the system (GetFullPathNameW), however long; empty
/// when it cannot be.
std::wstring FullPathName(const std::string& name);

/// True when Windows opens `name` (code page 437) as a device: GetFullPathNameW puts it in the
/// device space. Which names those are is the system's own rule: Windows 11 takes a bare device
/// name (NUL, COM1, COM², CONIN$) and NUL in any folder, earlier versions also such a name with
/// an extension (aux.lst). False when the system cannot make the name whole.
bool NamesDevice(const std::string& name);

}  // namespace dirweave
