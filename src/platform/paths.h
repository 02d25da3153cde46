// Wide (UTF-16) paths: joining with the system's separator and the checks made on installed files.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

/// `folder`, the system's separator and `name`; the separator is inserted even when `folder`
/// already ends in one.
std::wstring join_path(const std::wstring& folder, const std::wstring& name);

/// Where the last part of `path` begins: after its last separator (on Windows either kind, or a
/// drive's colon); 0 for a bare name.
size_t file_name_start(const std::wstring& path);

/// True when `path` names one place whatever the current folder and drive: from the root on POSIX,
/// from a drive's root or a network share on Windows.
bool is_absolute_path(const std::wstring& path);

/// True when `path` names an existing file, not a folder, that can be opened for reading.
bool is_readable_file(const std::wstring& path);

bool is_directory(const std::wstring& path);

/// Makes the folder `path` and any missing folders above it. True when it exists as a folder
/// afterwards; false with errno set otherwise.
bool make_directories(const std::wstring& path);

} // namespace platform
