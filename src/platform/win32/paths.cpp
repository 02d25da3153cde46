// Win32 wide paths: both separators, absolute paths, checks on installed files.
#include "platform/paths.h"

#include "platform/win32/windows_api.h"
#include "platform/win32/windows_error.h"

#include <cerrno>
#include <cstdio>
#include <share.h>

namespace platform {

std::wstring join_path(const std::wstring& folder, const std::wstring& name) {
    return folder + L"\\" + name;
}

size_t file_name_start(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? 0 : separator + 1;
}

bool is_absolute_path(const std::wstring& path) {
    auto separator = [&](size_t i) { return path[i] == L'\\' || path[i] == L'/'; };
    // "\\server\share" and "\\?\C:\" are; "\x" (on the current drive) and "C:x" (in drive C's
    // current folder) are not.
    if (path.size() >= 3 && separator(0) && separator(1)) {
        return true;
    }
    const wchar_t drive = path.size() >= 3 ? path[0] : 0;
    return ((drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z')) &&
           path[1] == L':' && separator(2);
}

bool is_readable_file(const std::wstring& path) {
    std::FILE* file = ::_wfsopen(path.c_str(), L"rb", _SH_DENYNO);
    if (!file) {
        return false;
    }
    std::fclose(file);
    return !is_directory(path);
}

bool is_directory(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool make_directories(const std::wstring& path) {
    // Each folder from the top down; what cannot be made (the drive, a share's root, a folder
    // made meanwhile) is passed, and only the last one decides.
    DWORD failure = ERROR_PATH_NOT_FOUND;
    for (size_t end = path.find_first_of(L"\\/", 1);; end = path.find_first_of(L"\\/", end + 1)) {
        if (!::CreateDirectoryW(path.substr(0, end).c_str(), nullptr)) {
            failure = ::GetLastError();
        }
        if (end == std::wstring::npos) {
            break;
        }
    }
    if (is_directory(path)) {
        return true;
    }
    errno = failure == ERROR_ALREADY_EXISTS ? ENOTDIR : errno_from_windows(failure);
    return false;
}

} // namespace platform
