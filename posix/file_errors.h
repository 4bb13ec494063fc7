#pragma once

#include <string>

namespace dirweave {

/// Refuses a name before the system sees it: RunError 52 when it is empty, 64 when it holds a
/// byte below 32, an asterisk or a question mark.
void CheckFileName(const std::string& name);

/// The error number for a refused open of the listing `name` with errno `error`. A missing
/// file is 53 unless a directory on its path is missing (76).
int ListingOpenError(int error, const std::string& name);

/// The error number for a refused creation or emptying of the page with errno `error`.
int PageOpenError(int error);

/// The error number for a failed read with errno `error`.
int ReadError(int error);

/// The error number for a failed write (or close of a written file) with errno `error`.
int WriteError(int error);

}  // namespace dirweave
