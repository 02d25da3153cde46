#include "platform/files.h"
#include "platform/unicode.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

std::FILE* open_file(const std::wstring& path, const char* mode) {
    return std::fopen(utf16_to_utf8(path).c_str(), mode);
}

std::FILE* take_stdout_as_stream() {
    // Whatever the process already printed belongs before the scene.
    std::fflush(stdout);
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
