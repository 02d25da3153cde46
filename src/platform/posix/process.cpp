// POSIX program start: spawned on the null device's streams and watched for an early exit.
#include "platform/process.h"

#include "platform/posix/native_path.h"
#include "platform/unicode.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <optional>
#include <string>

extern char** environ;

namespace platform {

namespace {

/// What the watcher tells through its pipe: first whether the program started, then, when it
/// ends while watched, how.
struct Report {
    enum Kind : int { start_failed, started, ended } kind;
    int value; ///< the error number of a failed start; the wait status of an ended program
};

/// How long the watcher waits for the program at most: longer than the connection waits for a
/// started renderer, short enough that a watcher whose host died does not linger.
constexpr int watch_limit_ms = 120000;
constexpr long watch_interval_ns = 20 * 1000 * 1000;

/// What the watcher needs, made before the fork: a forked child of a process with other threads
/// must not allocate, as another thread may have held the allocator's lock.
class SpawnRequest {
public:
    explicit SpawnRequest(std::string path) : path_(std::move(path)) {
        error_ = ::posix_spawn_file_actions_init(&actions_);
        // The null device in place of our standard streams, and nothing else of ours.
        if (error_ == 0) {
            error_ = ::posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
        }
        if (error_ == 0) {
            error_ = ::posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
        }
        if (error_ == 0) {
            error_ = ::posix_spawn_file_actions_adddup2(&actions_, 1, 2);
        }
        if (error_ == 0) {
            error_ = ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
        }
    }
    ~SpawnRequest() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnRequest(const SpawnRequest&) = delete;
    SpawnRequest& operator=(const SpawnRequest&) = delete;

    /// 0 when the start can be made, else the error number of its preparation.
    int error() const { return error_; }

    /// Runs in the forked watcher: spawns the program, reports whether it started, then waits
    /// for it and reports its end. Only async-signal-safe calls from here on.
    [[noreturn]] void spawn_and_watch(int report_fd) {
        char* argv[] = {path_.data(), nullptr};
        pid_t pid = 0;
        const int result = ::posix_spawn(&pid, path_.c_str(), &actions_, nullptr, argv, environ);
        send(report_fd,
             result == 0 ? Report{Report::started, 0} : Report{Report::start_failed, result});
        if (result != 0) {
            ::_exit(0);
        }
        const timespec interval = {0, watch_interval_ns};
        for (long waited_ns = 0; waited_ns < watch_limit_ms * 1000000L;
             waited_ns += watch_interval_ns) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                send(report_fd, Report{Report::ended, status});
                ::_exit(0);
            }
            ::nanosleep(&interval, nullptr);
        }
        // The program runs on, adopted by init once we are gone.
        ::_exit(0);
    }

private:
    static void send(int fd, const Report& report) {
        while (::write(fd, &report, sizeof report) < 0 && errno == EINTR) {
        }
    }

    std::string path_;
    posix_spawn_file_actions_t actions_;
    int error_ = 0;
};

void reap(pid_t child) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

/// A whole report; nullopt for none yet on a non-blocking pipe, or none to come.
std::optional<Report> receive(int fd) {
    Report report;
    ssize_t got;
    while ((got = ::read(fd, &report, sizeof report)) < 0 && errno == EINTR) {
    }
    // The watcher writes each report in one piece, smaller than a pipe's atomic size.
    return got == ssize_t(sizeof report) ? std::optional<Report>(report) : std::nullopt;
}

} // namespace

Result<StartedProcess> StartedProcess::start(const std::wstring& path) {
    const std::string shown = utf16_to_utf8(path);
    const auto native = native_path(path);
    if (!native) {
        return Failure{shown + ": the name is not valid Unicode"};
    }
    SpawnRequest request(*native);
    if (request.error() != 0) {
        return Failure{shown + ": " + errno_text(request.error())};
    }
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        return Failure{shown + ": " + errno_text(errno)};
    }
    // The program is started by a watcher, a short-lived child of ours that waits for it; when we
    // stop watching, the watcher ends and the program is adopted by init, which reaps it.
    const pid_t watcher = ::fork();
    if (watcher < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return Failure{shown + ": " + errno_text(error)};
    }
    if (watcher == 0) {
        ::close(report[0]);
        request.spawn_and_watch(report[1]);
    }
    ::close(report[1]);
    StartedProcess process;
    process.watcher_ = watcher;
    process.channel_ = report[0];
    const std::optional<Report> first = receive(report[0]);
    if (!first || first->kind != Report::started) {
        const int error = first ? first->value : EIO;
        return Failure{shown + ": " + errno_text(error)};
    }
    ::fcntl(report[0], F_SETFL, O_NONBLOCK);
    return process;
}

std::optional<int> StartedProcess::exit_code() {
    if (exit_code_ || channel_ < 0) {
        return exit_code_;
    }
    if (const std::optional<Report> report = receive(int(channel_));
        report && report->kind == Report::ended) {
        const int status = report->value;
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return exit_code_;
}

void StartedProcess::stop_watching() {
    if (watcher_ > 0) {
        // The watcher only waits; the program it started is not its to take along.
        ::kill(pid_t(watcher_), SIGKILL);
        reap(pid_t(watcher_));
    }
    if (channel_ >= 0) {
        ::close(int(channel_));
    }
    watcher_ = 0;
    channel_ = -1;
}

int64_t current_process_id() {
    return int64_t(::getpid());
}

bool process_exists(int64_t process_id) {
    if (process_id <= 0 || process_id != int64_t(pid_t(process_id))) {
        return false;
    }
    return ::kill(pid_t(process_id), 0) == 0 || errno == EPERM;
}

} // namespace platform
