#include "platform/files.h"
#include "platform/win32/windows_api.h"
#include "platform/win32/windows_error.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

namespace platform {

std::FILE* open_file(const std::wstring& path, const char* mode) {
    // Modes are plain ASCII.
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    // _wfopen's own sharing, without the deprecation that Microsoft's runtime gives _wfopen.
    return _wfsopen(path.c_str(), wide_mode.c_str(), _SH_DENYNO);
}

bool is_special_file(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes &
            (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0;
}

std::FILE* create_new_file(const std::wstring& path) {
    int fd = -1;
    if (_wsopen_s(&fd, path.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _SH_DENYNO, _S_IREAD | _S_IWRITE) != 0)
        return nullptr;
    std::FILE* file = _fdopen(fd, "wb+");
    if (!file) {
        const int saved = errno;
        _close(fd);
        DeleteFileW(path.c_str());
        errno = saved;
    }
    return file;
}

bool replace_file(const std::wstring& from, const std::wstring& to) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    // The caller tells the failure through errno, as for the runtime's own calls.
    errno = errno_from_windows(GetLastError());
    return false;
}

bool remove_file(const std::wstring& path) {
    return DeleteFileW(path.c_str()) != 0;
}

std::FILE* open_appending_unlinked(const std::wstring& path, uint64_t truncate_from_bytes) {
    // The reparse point itself is opened, not what it leads to, and looked at through the handle,
    // so nothing can swap a link in between a check and the open.
    // Shared as _wfsopen shares: others may read and write it, but not delete it while it is open.
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = errno_from_windows(GetLastError());
        return nullptr;
    }
    BY_HANDLE_FILE_INFORMATION information;
    LARGE_INTEGER size;
    int error = 0;
    if (!GetFileInformationByHandle(file, &information) || !GetFileSizeEx(file, &size))
        error = EACCES;
    else if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
             information.nNumberOfLinks > 1)
        error = ELOOP;
    else if (uint64_t(size.QuadPart) >= truncate_from_bytes && !SetEndOfFile(file))
        error = EACCES;
    std::FILE* stream = nullptr;
    if (!error) {
        const int fd = _open_osfhandle(intptr_t(file), _O_APPEND | _O_TEXT);
        if (fd >= 0) {
            stream = _fdopen(fd, "a");
            if (!stream) {
                error = errno;
                _close(fd);
                errno = error;
            }
            return stream;
        }
        error = errno;
    }
    CloseHandle(file);
    errno = error;
    return nullptr;
}

std::FILE* take_stdout_as_stream() {
    // Whatever the process already printed belongs before the scene.
    std::fflush(stdout);
    const int stdout_fd = _fileno(stdout);
    const int scene_fd = _dup(stdout_fd);
    if (scene_fd < 0) {
        return nullptr;
    }
    std::FILE* scene = _fdopen(scene_fd, "wb");
    if (!scene) {
        const int saved = errno;
        _close(scene_fd);
        errno = saved;
        return nullptr;
    }
    if (_dup2(_fileno(stderr), stdout_fd) < 0) {
        const int saved = errno;
        std::fclose(scene);
        errno = saved;
        return nullptr;
    }
    // Scene files are binary: no CR before LF.
    _setmode(scene_fd, _O_BINARY);
    return scene;
}

} // namespace platform
