// The quiet timer's thread: restarted by each change, it reports once the changes have stopped.
#include "addin/QuietTimer.h"

#include <algorithm>
#include <utility>

QuietTimer::QuietTimer(Intervals intervals, std::function<void()> fire)
    : intervals_(intervals), fire_(std::move(fire)), thread_([this] { run(); }) {}

QuietTimer::~QuietTimer() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void QuietTimer::mark_edit() {
    {
        std::lock_guard lock(mutex_);
        last_edit_ = Clock::now();
    }
    changed_.notify_all();
}

void QuietTimer::mark_camera() {
    {
        std::lock_guard lock(mutex_);
        last_camera_ = Clock::now();
    }
    changed_.notify_all();
}

std::optional<QuietTimer::Clock::time_point> QuietTimer::due() const {
    std::optional<Clock::time_point> due;
    if (last_edit_) {
        due = *last_edit_ + intervals_.quiet;
    }
    if (last_camera_) {
        Clock::time_point camera = *last_camera_ + intervals_.quiet;
        if (last_fire_) {
            camera = std::max(camera, *last_fire_ + intervals_.camera_spacing);
        }
        due = due ? std::min(*due, camera) : camera;
    }
    return due;
}

void QuietTimer::run() {
    std::unique_lock lock(mutex_);
    while (!ending_) {
        const std::optional<Clock::time_point> next = due();
        if (!next) {
            changed_.wait(lock);
            continue;
        }
        if (Clock::now() < *next) {
            changed_.wait_until(lock, *next);
            continue;
        }
        // What the call leads to reads the design and the view as they are then, so it answers
        // both kinds of mark.
        last_edit_.reset();
        last_camera_.reset();
        last_fire_ = Clock::now();
        lock.unlock();
        fire_();
        lock.lock();
    }
}
