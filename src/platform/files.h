// Files and standard streams by the names the rest of the add-in uses.
#pragma once

#include "platform/result.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

/// Opens `path` (UTF-16) with a C runtime `mode` such as "wb+".
Result<std::FILE*> open_file(const std::wstring& path, const char* mode);

/// What a path leads to, for deciding how a scene may be written there.
enum class FileKind {
    missing, ///< nothing of that name yet
    regular,
    device, ///< written in place: a terminal, the null device, a full-disk device
    pipe,   ///< refused: the export could neither be cancelled nor tell an absent reader
    other,  ///< a folder, a socket, a link that cannot be followed: opening it says why
};

struct FileTarget {
    FileKind kind;
    /// The name the path's symbolic links lead to; the path itself when it is no link.
    std::wstring path;
};

/// Follows the symbolic links of `path` (UTF-16), a dangling one included, to what they name.
FileTarget resolve_file_target(const std::wstring& path);

/// Creates `path` (UTF-16) for binary reading and writing, with the permission bits and, where
/// the system lets us, the owner of the existing file `like`, so that what is written is never
/// more open than the file it will replace; with the default permissions when `like` does not
/// exist. Fails with EEXIST when `path` exists already.
Result<std::FILE*> create_file_like(const std::wstring& path, const std::wstring& like);

/// Puts the file `from` in the place of `to` in one step, replacing a file there; a failure
/// leaves both as they were.
Status replace_file(const std::wstring& from, const std::wstring& to);

/// The names in `folder`, without "." and ".."; empty when it cannot be read.
std::vector<std::wstring> folder_entries(const std::wstring& folder);

Status remove_file(const std::wstring& path);

/// Opens the text file `path` for appending, creating it when missing and emptying it first when
/// it holds `truncate_from_bytes` or more. A link (a symbolic link, a reparse point, a file with a
/// second name) is never opened, so whatever it leads to stays untouched: it fails with ELOOP.
Result<std::FILE*> open_appending_unlinked(const std::wstring& path, uint64_t truncate_from_bytes);

/// Hands the process's standard output over to a scene stream: returns a binary write stream on
/// the original standard output and points standard output at standard error, so that later
/// prints cannot corrupt the scene. On a failure nothing is redirected.
Result<std::FILE*> take_stdout_as_stream();

} // namespace platform
