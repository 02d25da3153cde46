// Files and standard streams by the names the rest of the add-in uses.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

/// Opens `path` (UTF-16) with a C runtime `mode` such as "wb+". Null with errno set on failure.
std::FILE* open_file(const std::wstring& path, const char* mode);

/// Whether `path` (UTF-16) names something that must be written in place rather than replaced: a
/// device, a pipe, a folder or a link. False for a regular file and for nothing.
bool is_special_file(const std::wstring& path);

/// Creates `path` (UTF-16) for binary reading and writing. Null with errno set when it exists
/// already or cannot be made.
std::FILE* create_new_file(const std::wstring& path);

/// Puts the file `from` in the place of `to` in one step, replacing a file there; `from` takes the
/// old file's permissions where the system has them. False with errno set when it could not, with
/// both left as they were.
bool replace_file(const std::wstring& from, const std::wstring& to);

/// False when the file could not be deleted.
bool remove_file(const std::wstring& path);

/// Opens the text file `path` for appending, creating it when missing and emptying it first when
/// it holds `truncate_from_bytes` or more. A link (a symbolic link, a reparse point, a file with a
/// second name) is never opened, so whatever it leads to stays untouched: null with errno ELOOP.
/// Null with errno set on other failures.
std::FILE* open_appending_unlinked(const std::wstring& path, uint64_t truncate_from_bytes);

/// Hands the process's standard output over to a scene stream: returns a binary write stream on
/// the original standard output and points standard output at standard error, so that later
/// prints cannot corrupt the scene. Null with errno set on failure; nothing is redirected then.
std::FILE* take_stdout_as_stream();

} // namespace platform
