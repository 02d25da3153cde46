// Which of the add-in's commands is running. While a command lets the host process its events, the
// host delivers any of them, a click on either command among them.
#pragma once

/// Marks a command as the add-in's running one for its lifetime, unless one is running already:
/// then it marks nothing and started() is false. Host thread only.
class RunningCommand {
public:
    RunningCommand();
    ~RunningCommand();
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;

    /// This object marks the running command: no other was running when it was made.
    bool started() const { return started_; }

    /// Whether a command of the add-in is running now.
    static bool any();

private:
    const bool started_;
};
