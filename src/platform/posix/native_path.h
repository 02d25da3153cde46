// Wide paths as the bytes POSIX names files by.
#pragma once

#include <optional>
#include <string>

namespace platform {

/// `path` in UTF-8; nullopt, with errno EILSEQ, when it holds a unit that UTF-8 cannot carry, so
/// that it is refused rather than taken for the name of another file.
std::optional<std::string> native_path(const std::wstring& path);

} // namespace platform
