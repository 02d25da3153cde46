// A thread of the add-in's own that says when the user has stopped changing things for a while.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

/// Calls `fire` on its own thread once marks have stopped coming for the quiet interval: ten
/// edits 50 ms apart with a quiet interval of 500 ms give one call, 500 ms after the last edit.
/// Camera marks are coalesced the same way and, besides, fire at most once per camera spacing,
/// however short the quiet interval. Each call answers every mark made before it. `fire` must
/// not call back into the timer; it is the one thing that runs on the thread.
class QuietTimer {
public:
    using Clock = std::chrono::steady_clock;

    struct Intervals {
        Clock::duration quiet;
        Clock::duration camera_spacing;
    };

    /// Starts the thread.
    QuietTimer(Intervals intervals, std::function<void()> fire);
    /// Ends the thread before it returns; a mark not yet answered is dropped.
    ~QuietTimer();
    QuietTimer(const QuietTimer&) = delete;
    QuietTimer& operator=(const QuietTimer&) = delete;

    /// The design changed now.
    void mark_edit();
    /// The view changed now.
    void mark_camera();

private:
    void run();
    /// When the next call is due, if a mark waits for one. Requires the lock.
    std::optional<Clock::time_point> due() const;

    const Intervals intervals_;
    const std::function<void()> fire_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Clock::time_point> last_edit_;
    std::optional<Clock::time_point> last_camera_;
    std::optional<Clock::time_point> last_fire_;
    bool ending_ = false;
    // Last: started once everything it reads is made.
    std::thread thread_;
};
