// Starting other programs and naming our own process.
#pragma once

#include "platform/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

/// A program we started, watched while this object lives; the program itself runs on when it
/// goes, and leaves no zombie behind.
class StartedProcess {
public:
    /// Starts the executable at `path` without arguments, with standard input, output and error
    /// on the null device and no other handle of ours (a pipeline around us must not wait for it),
    /// in our environment and current directory. Fails with the system's reason, after the path,
    /// when the process was not created.
    static Result<StartedProcess> start(const std::wstring& path);

    /// Its exit code (on POSIX 128 plus the signal for one killed by a signal) once it has ended;
    /// nullopt while it runs, and once it can no longer be watched.
    std::optional<int> exit_code();

    StartedProcess(StartedProcess&& other) noexcept;
    StartedProcess& operator=(StartedProcess&& other) noexcept;
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;
    ~StartedProcess();

private:
    StartedProcess() = default;
    void stop_watching();

    /// POSIX: the watcher process and the read end of its pipe; Windows: the process handle.
    int64_t watcher_ = 0;
    int64_t channel_ = -1;
    std::optional<int> exit_code_;
};

int64_t current_process_id();

/// False only when no process of that identifier runs; true also for one we may not look at.
bool process_exists(int64_t process_id);

} // namespace platform
