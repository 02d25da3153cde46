// Win32 files by wide name: opening, replacing, links and the standard streams.
#include "platform/files.h"
#include "platform/win32/windows_api.h"
#include "platform/win32/windows_error.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <string_view>
#include <sys/stat.h>
#include <wchar.h>

namespace platform {

Result<std::FILE*> open_file(const std::wstring& path, const char* mode) {
    // Modes are plain ASCII.
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    // _wfopen's own sharing, without the deprecation that Microsoft's runtime gives _wfopen.
    std::FILE* file = _wfsopen(path.c_str(), wide_mode.c_str(), _SH_DENYNO);
    if (!file) {
        return errno_failure(errno);
    }
    return file;
}

namespace {

bool starts_with_ignoring_case(const std::wstring& text, const wchar_t* prefix) {
    const size_t length = std::char_traits<wchar_t>::length(prefix);
    return text.size() >= length && _wcsnicmp(text.c_str(), prefix, length) == 0;
}

/// The name a reparse point leads to, in the form paths are given in: without the "\\?\" that
/// the system puts before it. Empty when it leads nowhere that exists.
std::wstring final_path(const std::wstring& path) {
    HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, name.data(), DWORD(name.size()), 0);
    if (length >= name.size()) {
        name.resize(length);
        length = GetFinalPathNameByHandleW(handle, name.data(), DWORD(name.size()), 0);
    }
    CloseHandle(handle);
    if (length == 0 || length >= name.size()) {
        return {};
    }
    name.resize(length);
    if (starts_with_ignoring_case(name, L"\\\\?\\UNC\\")) {
        return L"\\" + name.substr(7);
    }
    if (starts_with_ignoring_case(name, L"\\\\?\\")) {
        return name.substr(4);
    }
    return name;
}

} // namespace

FileTarget resolve_file_target(const std::wstring& path) {
    // "\\.\" names the system's devices and pipes, which have no attributes to read.
    if (starts_with_ignoring_case(path, L"\\\\.\\pipe\\")) {
        return {FileKind::pipe, path};
    }
    if (starts_with_ignoring_case(path, L"\\\\.\\")) {
        return {FileKind::device, path};
    }
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return {error == ERROR_FILE_NOT_FOUND ? FileKind::missing : FileKind::other, path};
    }
    std::wstring target = path;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A link that leads nowhere is written in place, where opening it says what is wrong.
        target = final_path(path);
        attributes = target.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(target.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            return {FileKind::other, path};
        }
    }
    if (attributes & FILE_ATTRIBUTE_DEVICE) {
        return {FileKind::device, target};
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return {FileKind::other, target};
    }
    return {FileKind::regular, target};
}

// The new file takes the access list of its folder, as every file made there does; the owner is
// whoever runs the export.
Result<std::FILE*> create_file_like(const std::wstring& path, const std::wstring&) {
    int fd = -1;
    if (const errno_t error =
            _wsopen_s(&fd, path.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                      _SH_DENYNO, _S_IREAD | _S_IWRITE)) {
        return errno_failure(error);
    }
    std::FILE* file = _fdopen(fd, "wb+");
    if (!file) {
        const int saved = errno;
        _close(fd);
        DeleteFileW(path.c_str());
        return errno_failure(saved);
    }
    return file;
}

// Failures in the runtime's errno terms, as its own file calls give them.
Status replace_file(const std::wstring& from, const std::wstring& to) {
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return errno_failure(errno_from_windows(GetLastError()));
    }
    return {};
}

std::vector<std::wstring> folder_entries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const bool ends_in_separator = !folder.empty() && std::wstring_view(L"\\/:").find(
                                                          folder.back()) != std::wstring_view::npos;
    HANDLE search = FindFirstFileW((folder + (ends_in_separator ? L"*" : L"\\*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

Status remove_file(const std::wstring& path) {
    if (!DeleteFileW(path.c_str())) {
        return errno_failure(errno_from_windows(GetLastError()));
    }
    return {};
}

Result<std::FILE*> open_appending_unlinked(const std::wstring& path, uint64_t truncate_from_bytes) {
    // The reparse point itself is opened, not what it leads to, and looked at through the handle,
    // so nothing can swap a link in between a check and the open.
    // Shared as _wfsopen shares: others may read and write it, but not delete it while it is open.
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return errno_failure(errno_from_windows(GetLastError()));
    }
    BY_HANDLE_FILE_INFORMATION information;
    LARGE_INTEGER size;
    int error = 0;
    if (!GetFileInformationByHandle(file, &information) || !GetFileSizeEx(file, &size)) {
        error = EACCES;
    } else if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
               information.nNumberOfLinks > 1) {
        error = ELOOP;
    } else if (uint64_t(size.QuadPart) >= truncate_from_bytes && !SetEndOfFile(file)) {
        error = EACCES;
    }
    if (!error) {
        const int fd = _open_osfhandle(intptr_t(file), _O_APPEND | _O_TEXT);
        if (fd >= 0) {
            std::FILE* stream = _fdopen(fd, "a");
            if (!stream) {
                error = errno;
                _close(fd);
                return errno_failure(error);
            }
            return stream;
        }
        error = errno;
    }
    CloseHandle(file);
    return errno_failure(error);
}

Result<std::FILE*> take_stdout_as_stream() {
    // Whatever the process already printed belongs before the scene.
    std::fflush(stdout);
    const int stdout_fd = _fileno(stdout);
    const int scene_fd = _dup(stdout_fd);
    if (scene_fd < 0) {
        return errno_failure(errno);
    }
    std::FILE* scene = _fdopen(scene_fd, "wb");
    if (!scene) {
        const int saved = errno;
        _close(scene_fd);
        return errno_failure(saved);
    }
    if (_dup2(_fileno(stderr), stdout_fd) < 0) {
        const int saved = errno;
        std::fclose(scene);
        return errno_failure(saved);
    }
    // Scene files are binary: no CR before LF.
    _setmode(scene_fd, _O_BINARY);
    return scene;
}

} // namespace platform
