#include "platform/paths.h"

#include "platform/unicode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::wstring join_path(const std::wstring& folder, const std::wstring& name) {
    return folder + L"/" + name;
}

bool is_absolute_path(const std::wstring& path) {
    return !path.empty() && path[0] == L'/';
}

bool is_readable_file(const std::wstring& path) {
    int fd = ::open(utf16_to_utf8(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status = {};
    bool file = ::fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode);
    ::close(fd);
    return file;
}

bool is_directory(const std::wstring& path) {
    struct stat status = {};
    return ::stat(utf16_to_utf8(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace platform
