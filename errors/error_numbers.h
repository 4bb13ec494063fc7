#pragma once

namespace dirweave {

/// Every error number a RunError carries, by what went wrong. The operations that raise them,
/// the error window's meaning lines and the test fakes all name them from here.
namespace error_number {
/// A value outside what the operation accepts: a screen position or colour, a date the
/// calendar cannot hold, a listing line too long, no clock to read.
inline constexpr int kIllegalCall = 5;
inline constexpr int kOverflow = 6;              ///< a number too large for its type
inline constexpr int kOutOfMemory = 7;           ///< memory refused
inline constexpr int kTypeMismatch = 13;         ///< a number of the wrong form for its type
inline constexpr int kOutOfTextMemory = 14;      ///< a text longer than text memory holds
inline constexpr int kWriteFault = 25;           ///< the device failed a write
inline constexpr int kBadFileNameOrNumber = 52;  ///< an empty name, or a file that is not open
inline constexpr int kFileNotFound = 53;
inline constexpr int kDriveFault = 57;  ///< the device failed a read or an open
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;   ///< reading on after the input has ended
inline constexpr int kMalformedName = 64;  ///< a name with a control byte, '*' or '?'
inline constexpr int kNoRoomForFile = 67;  ///< no room left for one more open file
inline constexpr int kNoSuchDrive = 68;    ///< a drive letter that names no drive
inline constexpr int kLockConflict = 70;   ///< the file is locked or read-only
inline constexpr int kDiskNotReady = 71;
inline constexpr int kMediaError = 72;
inline constexpr int kAccessRefused = 75;  ///< the path or file may not be used this way
inline constexpr int kPathNotFound = 76;   ///< a directory on the path is missing
}  // namespace error_number

}  // namespace dirweave
