#include "platform/process.h"

#include "platform/unicode.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace platform {

namespace {

/// Runs in a forked child: spawns the program and reports through the exit status whether it
/// started.
[[noreturn]] void spawn_and_exit(const char* path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    char* argv[] = {const_cast<char*>(path), nullptr};
    pid_t pid = 0;
    int result = ::posix_spawn(&pid, path, &actions, nullptr, argv, environ);
    ::_exit(result == 0 ? 0 : 1);
}

} // namespace

bool start_detached_process(const std::wstring& path) {
    std::string narrow = utf16_to_utf8(path);
    // The program is started by a short-lived intermediate child, which we reap at once; the
    // program itself is then adopted by init, which reaps it when it ends.
    pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
        spawn_and_exit(narrow.c_str());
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
