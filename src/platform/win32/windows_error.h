// The system's own words for a Win32 error code.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// FormatMessageW's text for `code` in UTF-8, without its line end; the code in decimal when the
/// system has no text for it.
std::string windows_error_text(uint32_t code);

/// The C runtime's errno for a Win32 error code, for callers that report failures through errno.
int errno_from_windows(uint32_t code);

} // namespace platform
