#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <share.h>

namespace platform {

std::FILE* open_file(const std::wstring& path, const char* mode) {
    // Modes are plain ASCII.
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    // _wfopen's own sharing, without the deprecation that Microsoft's runtime gives _wfopen.
    return _wfsopen(path.c_str(), wide_mode.c_str(), _SH_DENYNO);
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
