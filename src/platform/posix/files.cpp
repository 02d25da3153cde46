/*
 * Opens, creates, replaces and removes files through POSIX calls, once native_path has turned the
 * wide path into UTF-8. A path that cannot be converted ends the call before the system is asked.
 * The functions that return a stream give null on failure and leave the reason in errno, so their
 * clean-up steps save errno first and put it back last.
 */
#include "platform/files.h"
#include "platform/posix/native_path.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::FILE* open_file(const std::wstring& path, const char* mode) {
    const auto native = native_path(path);
    return native ? std::fopen(native->c_str(), mode) : nullptr;
}

bool is_special_file(const std::wstring& path) {
    const auto native = native_path(path);
    struct stat status;
    // lstat does not follow links, so a symbolic link counts as special even when it leads to a
    // regular file. A missing path gives false.
    return native && ::lstat(native->c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

std::FILE* create_new_file(const std::wstring& path) {
    const auto native = native_path(path);
    if (!native)
        return nullptr;
    // O_EXCL makes the open fail when the name is taken, even by a dangling link, so an existing
    // file is not touched.
    const int fd = ::open(native->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "wb+");
    if (!file) {
        // close and unlink may overwrite errno, and the empty file made above must not stay
        // behind.
        const int saved = errno;
        ::close(fd);
        ::unlink(native->c_str());
        errno = saved;
    }
    return file;
}

bool replace_file(const std::wstring& from, const std::wstring& to) {
    const auto source = native_path(from);
    const auto target = native_path(to);
    if (!source || !target)
        return false;
    // The new file takes the old one's permissions, so that a private scene stays private.
    struct stat old_status;
    // When there is no target yet, stat fails and the source keeps its own mode.
    if (::stat(target->c_str(), &old_status) == 0 &&
        ::chmod(source->c_str(), old_status.st_mode & 07777) != 0)
        return false;
    // Within one file system the rename swaps the name in one step: a reader finds the old file or
    // the new one, not a partial one.
    return std::rename(source->c_str(), target->c_str()) == 0;
}

bool remove_file(const std::wstring& path) {
    const auto native = native_path(path);
    return native && ::unlink(native->c_str()) == 0;
}

std::FILE* open_appending_unlinked(const std::wstring& path, uint64_t truncate_from_bytes) {
    // O_NOFOLLOW refuses a symbolic link in the open itself, so nothing can swap one in between a
    // check and the open; O_NONBLOCK keeps a pipe of that name from hanging us.
    const auto native = native_path(path);
    if (!native)
        return nullptr;
    const int fd = ::open(
        native->c_str(),
        O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return nullptr;
    struct stat status;
    int error = 0;
    // These checks look at the open descriptor, so they judge the very file that will be written.
    // A second hard link is refused because writing would change the file under its other name
    // too. With a limit of 1000, a file of 999 bytes is kept and one of 1000 is emptied.
    if (::fstat(fd, &status) != 0)
        error = errno;
    else if (!S_ISREG(status.st_mode))
        error = EINVAL;
    else if (status.st_nlink > 1)
        error = ELOOP;
    else if (uint64_t(status.st_size) >= truncate_from_bytes && ::ftruncate(fd, 0) != 0)
        error = errno;
    std::FILE* stream = nullptr;
    // Setting O_APPEND alone clears O_NONBLOCK, which was needed just for the open.
    if (!error && ::fcntl(fd, F_SETFL, O_APPEND) == 0)
        stream = fdopen(fd, "a");
    if (!stream) {
        error = error ? error : errno;
        ::close(fd);
        errno = error;
    }
    return stream;
}

std::FILE* take_stdout_as_stream() {
    // Whatever the process already printed belongs before the scene.
    std::fflush(stdout);
    // The duplicate keeps the original output for the scene. After the dup2 below, descriptor 1
    // leads to stderr, so later prints cannot mix with the scene.
    const int scene_fd = dup(STDOUT_FILENO);
    if (scene_fd < 0) {
        return nullptr;
    }
    std::FILE* scene = fdopen(scene_fd, "wb");
    if (!scene) {
        const int saved = errno;
        close(scene_fd);
        errno = saved;
        return nullptr;
    }
    if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        const int saved = errno;
        std::fclose(scene);
        errno = saved;
        return nullptr;
    }
    return scene;
}

} // namespace platform
