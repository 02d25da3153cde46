// POSIX files by wide name: opening, replacing, links and the standard streams.
#include "platform/files.h"
#include "platform/posix/native_path.h"
#include "platform/unicode.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

Result<std::FILE*> open_file(const std::wstring& path, const char* mode) {
    const auto native = native_path(path);
    std::FILE* file = native ? std::fopen(native->c_str(), mode) : nullptr;
    if (!file) {
        return errno_failure(errno);
    }
    return file;
}

namespace {

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int most_links = 40;

FileKind kind_of(mode_t mode) {
    if (S_ISREG(mode)) {
        return FileKind::regular;
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return FileKind::device;
    }
    if (S_ISFIFO(mode)) {
        return FileKind::pipe;
    }
    return FileKind::other;
}

/// The name in UTF-16; nullopt for bytes that UTF-8 cannot read, which would name another file.
std::optional<std::wstring> wide(const std::string& native) {
    return utf8_to_utf16_exact(native);
}

/// Only a privileged process may give a file away; the group we may keep when we are in it. A
/// refusal leaves the file ours, as any new file would be. True when the group at least is kept.
bool keep_owner(int fd, const struct stat& old_status) {
    return ::fchown(fd, old_status.st_uid, old_status.st_gid) == 0 ||
           ::fchown(fd, uid_t(-1), old_status.st_gid) == 0;
}

FileTarget classified(FileKind kind, const std::string& native, const std::wstring& path) {
    auto name = wide(native);
    return name ? FileTarget{kind, std::move(*name)} : FileTarget{FileKind::other, path};
}

} // namespace

FileTarget resolve_file_target(const std::wstring& path) {
    auto native = native_path(path);
    if (!native) {
        return {FileKind::other, path};
    }
    std::string current = std::move(*native);
    for (int links = 0; links <= most_links; ++links) {
        struct stat status;
        if (::lstat(current.c_str(), &status) != 0) {
            return classified(errno == ENOENT ? FileKind::missing : FileKind::other, current, path);
        }
        if (!S_ISLNK(status.st_mode)) {
            return classified(kind_of(status.st_mode), current, path);
        }
        // One byte more than the link holds tells a whole text from a cut one.
        std::string target(size_t(status.st_size > 0 ? status.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || size_t(length) == target.size()) {
            return {FileKind::other, path};
        }
        target.resize(size_t(length));
        // A relative link is read from the folder that holds it.
        const size_t separator = current.rfind('/');
        current = target.front() == '/' || separator == std::string::npos
                      ? target
                      : current.substr(0, separator + 1) + target;
    }
    return {FileKind::other, path};
}

Result<std::FILE*> create_file_like(const std::wstring& path, const std::wstring& like) {
    const auto native = native_path(path);
    const auto model = native_path(like);
    if (!native || !model) {
        return errno_failure(errno);
    }
    struct stat old_status;
    const bool replaces = ::stat(model->c_str(), &old_status) == 0;
    // Created with no access for others at all, then given the old file's bits before any byte
    // is written: the umask could only take bits away, never add the ones it should keep.
    const int fd = ::open(native->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                          replaces ? S_IRUSR | S_IWUSR : 0666);
    if (fd < 0) {
        return errno_failure(errno);
    }
    if (replaces) {
        keep_owner(fd, old_status);
    }
    std::FILE* file = nullptr;
    if (!replaces || ::fchmod(fd, old_status.st_mode & 07777) == 0) {
        file = ::fdopen(fd, "wb+");
    }
    if (!file) {
        const int saved = errno;
        ::close(fd);
        ::unlink(native->c_str());
        return errno_failure(saved);
    }
    return file;
}

Status replace_file(const std::wstring& from, const std::wstring& to) {
    const auto source = native_path(from);
    const auto target = native_path(to);
    if (!source || !target || std::rename(source->c_str(), target->c_str()) != 0) {
        return errno_failure(errno);
    }
    return {};
}

std::vector<std::wstring> folder_entries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    const auto native = native_path(folder);
    DIR* directory = native ? ::opendir(native->c_str()) : nullptr;
    if (!directory) {
        return names;
    }
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(utf8_to_utf16(name));
        }
    }
    ::closedir(directory);
    return names;
}

Status remove_file(const std::wstring& path) {
    const auto native = native_path(path);
    if (!native || ::unlink(native->c_str()) != 0) {
        return errno_failure(errno);
    }
    return {};
}

Result<std::FILE*> open_appending_unlinked(const std::wstring& path, uint64_t truncate_from_bytes) {
    // O_NOFOLLOW refuses a symbolic link in the open itself, so nothing can swap one in between a
    // check and the open; O_NONBLOCK keeps a pipe of that name from hanging us.
    const auto native = native_path(path);
    if (!native) {
        return errno_failure(errno);
    }
    const int fd = ::open(
        native->c_str(),
        O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        return errno_failure(errno);
    }
    struct stat status;
    int error = 0;
    if (::fstat(fd, &status) != 0) {
        error = errno;
    } else if (!S_ISREG(status.st_mode)) {
        error = EINVAL;
    } else if (status.st_nlink > 1) {
        error = ELOOP;
    } else if (uint64_t(status.st_size) >= truncate_from_bytes && ::ftruncate(fd, 0) != 0) {
        error = errno;
    }
    std::FILE* stream = nullptr;
    if (!error && ::fcntl(fd, F_SETFL, O_APPEND) == 0) {
        stream = fdopen(fd, "a");
    }
    if (!stream) {
        error = error ? error : errno;
        ::close(fd);
        return errno_failure(error);
    }
    return stream;
}

Result<std::FILE*> take_stdout_as_stream() {
    // Whatever the process already printed belongs before the scene.
    std::fflush(stdout);
    const int scene_fd = dup(STDOUT_FILENO);
    if (scene_fd < 0) {
        return errno_failure(errno);
    }
    std::FILE* scene = fdopen(scene_fd, "wb");
    if (!scene) {
        const int saved = errno;
        close(scene_fd);
        return errno_failure(saved);
    }
    if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        const int saved = errno;
        std::fclose(scene);
        return errno_failure(saved);
    }
    return scene;
}

} // namespace platform
