// POSIX wide paths: UTF-8 bytes for the file system, "/" as separator, checks on installed files.
#include "platform/paths.h"

#include "platform/posix/native_path.h"
#include "platform/unicode.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<std::string> native_path(const std::wstring& path) {
    auto native = utf16_to_utf8_exact(path);
    if (!native) {
        errno = EILSEQ;
    }
    return native;
}

std::wstring join_path(const std::wstring& folder, const std::wstring& name) {
    return folder + L"/" + name;
}

size_t file_name_start(const std::wstring& path) {
    const size_t separator = path.rfind(L'/');
    return separator == std::wstring::npos ? 0 : separator + 1;
}

bool is_absolute_path(const std::wstring& path) {
    return !path.empty() && path[0] == L'/';
}

bool is_readable_file(const std::wstring& path) {
    const auto native = native_path(path);
    int fd = native ? ::open(native->c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
        return false;
    }
    struct stat status = {};
    bool file = ::fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode);
    ::close(fd);
    return file;
}

bool is_directory(const std::wstring& path) {
    const auto native = native_path(path);
    struct stat status = {};
    // stat follows links, so a link that leads to a folder counts as one.
    return native && ::stat(native->c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool make_directories(const std::wstring& path) {
    const auto native = native_path(path);
    if (!native || native->empty()) {
        return false;
    }
    // Each folder from the top down; one that exists already (made meanwhile, too) is fine.
    for (size_t end = native->find('/', 1);; end = native->find('/', end + 1)) {
        const std::string folder = native->substr(0, end);
        if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
    }
    return is_directory(path) || (errno = ENOTDIR, false);
}

} // namespace platform
