#include "platform/process.h"

#include "platform/posix/native_path.h"
#include "platform/unicode.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

extern char** environ;

namespace platform {

namespace {

/// What the intermediate child needs, made before the fork: a forked child of a process with other
/// threads must not allocate, as another thread may have held the allocator's lock.
class SpawnRequest {
public:
    explicit SpawnRequest(std::string path) : path_(std::move(path)) {
        error_ = ::posix_spawn_file_actions_init(&actions_);
        if (error_ == 0)
            error_ = ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    }
    ~SpawnRequest() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnRequest(const SpawnRequest&) = delete;
    SpawnRequest& operator=(const SpawnRequest&) = delete;

    /// 0 when the start can be made, else the error number of its preparation.
    int error() const { return error_; }

    /// Runs in the forked child: spawns the program and reports through the exit status whether
    /// it started: 0, or the error number of the failed start.
    [[noreturn]] void spawn_and_exit() {
        char* argv[] = {path_.data(), nullptr};
        pid_t pid = 0;
        int result = ::posix_spawn(&pid, path_.c_str(), &actions_, nullptr, argv, environ);
        ::_exit(result > 0 && result < 256 ? result : result == 0 ? 0 : EIO);
    }

private:
    std::string path_;
    posix_spawn_file_actions_t actions_;
    int error_ = 0;
};

} // namespace

Status start_detached_process(const std::wstring& path) {
    const auto native = native_path(path);
    if (!native)
        return Failure{utf16_to_utf8(path) + ": the name is not valid Unicode"};
    SpawnRequest request(*native);
    if (request.error() != 0)
        return Failure{errno_text(request.error())};
    // The program is started by a short-lived intermediate child, which we reap at once; the
    // program itself is then adopted by init, which reaps it when it ends.
    pid_t child = ::fork();
    if (child < 0)
        return Failure{errno_text(errno)};
    if (child == 0)
        request.spawn_and_exit();
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return Failure{errno_text(errno)};
    if (!WIFEXITED(status))
        return Failure{"the process that starts it ended abnormally"};
    if (WEXITSTATUS(status) != 0)
        return Failure{errno_text(WEXITSTATUS(status))};
    return {};
}

int64_t current_process_id() {
    return int64_t(::getpid());
}

bool process_exists(int64_t process_id) {
    if (process_id <= 0 || process_id != int64_t(pid_t(process_id)))
        return false;
    return ::kill(pid_t(process_id), 0) == 0 || errno == EPERM;
}

} // namespace platform
