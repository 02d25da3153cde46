// Files and standard streams by the names the rest of the add-in uses.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

/// Opens `path` (UTF-16) with a C runtime `mode` such as "wb+". Null with errno set on failure.
std::FILE* open_file(const std::wstring& path, const char* mode);

/// Hands the process's standard output over to a scene stream: returns a binary write stream on
/// the original standard output and points standard output at standard error, so that later
/// prints cannot corrupt the scene. Null with errno set on failure; nothing is redirected then.
std::FILE* take_stdout_as_stream();

} // namespace platform
