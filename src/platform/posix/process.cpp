#include "platform/process.h"

#include "platform/unicode.h"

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
        ready_ = ::posix_spawn_file_actions_init(&actions_) == 0;
        ready_ = ready_ && ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0;
    }
    ~SpawnRequest() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnRequest(const SpawnRequest&) = delete;
    SpawnRequest& operator=(const SpawnRequest&) = delete;

    bool ready() const { return ready_; }

    /// Runs in the forked child: spawns the program and reports through the exit status whether
    /// it started.
    [[noreturn]] void spawn_and_exit() {
        char* argv[] = {path_.data(), nullptr};
        pid_t pid = 0;
        int result = ::posix_spawn(&pid, path_.c_str(), &actions_, nullptr, argv, environ);
        ::_exit(result == 0 ? 0 : 1);
    }

private:
    std::string path_;
    posix_spawn_file_actions_t actions_;
    bool ready_ = false;
};

} // namespace

bool start_detached_process(const std::wstring& path) {
    SpawnRequest request(utf16_to_utf8(path));
    if (!request.ready())
        return false;
    // The program is started by a short-lived intermediate child, which we reap at once; the
    // program itself is then adopted by init, which reaps it when it ends.
    pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
        request.spawn_and_exit();
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int64_t current_process_id() {
    return int64_t(::getpid());
}

} // namespace platform
