// The timer thread that says when the user stopped editing or moving the view. Real time: the
// checks hold however late the machine runs the threads, or say why they could not be made.
#include "addin/QuietTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = QuietTimer::Clock;

/// Records when each call came.
struct Calls {
    // Runs on the timer's thread while the test thread reads the list, so both sides take the
    // mutex.
    void record() {
        std::lock_guard lock(mutex);
        times.push_back(Clock::now());
    }
    // Returns a copy made under the lock, so a test can walk it while the timer goes on recording.
    std::vector<Clock::time_point> taken() {
        std::lock_guard lock(mutex);
        return times;
    }
    std::mutex mutex;
    std::vector<Clock::time_point> times;
};

/// Waits until `count` calls came or a generous time passed.
std::vector<Clock::time_point> wait_for_calls(Calls& calls, size_t count) {
    // The limit turns a call that never comes into a short list instead of a hang, so callers
    // check the size themselves.
    const auto give_up = Clock::now() + 10s;
    while (calls.taken().size() < count && Clock::now() < give_up) {
        std::this_thread::sleep_for(5ms);
    }
    return calls.taken();
}

TEST(QuietTimer, EditsCloserThanTheQuietIntervalGiveOneCallAfterTheLast) {
    Calls calls;
    // The first duration is the quiet interval after an edit, the second the least spacing between
    // calls for camera moves.
    QuietTimer timer({300ms, 500ms}, [&] { calls.record(); });
    Clock::duration longest_gap{};
    Clock::time_point last = Clock::now();
    for (int edit = 0; edit < 10; ++edit) {
        if (edit > 0) {
            std::this_thread::sleep_for(50ms);
        }
        // Read before the mark, so `last` is no later than the final edit and the 300 ms lower
        // bound below cannot fail through a delay between the two lines.
        const Clock::time_point now = Clock::now();
        longest_gap = std::max(longest_gap, now - last);
        last = now;
        timer.mark_edit();
    }

    const std::vector<Clock::time_point> times = wait_for_calls(calls, 1);
    std::this_thread::sleep_for(400ms); // room for a second call that must not come

    ASSERT_FALSE(times.empty());
    EXPECT_GE(times.back() - last, 300ms);
    // After a gap this long the timer may rightly have fired between two edits, so a count of
    // exactly one proves nothing.
    if (longest_gap >= 300ms) {
        GTEST_SKIP() << "the machine held this thread for "
                     << std::chrono::duration_cast<std::chrono::milliseconds>(longest_gap).count()
                     << " ms between two edits, longer than the quiet interval";
    }
    // Counts afresh, because `times` was copied before the extra 400 ms in which a second call
    // could come.
    EXPECT_EQ(calls.taken().size(), 1u);
}

TEST(QuietTimer, EndingWithAMarkPendingCallsNothing) {
    Calls calls;
    {
        // The inner scope destroys the timer with both marks pending. `calls` is declared outside
        // it and outlives the callback that refers to it.
        QuietTimer timer({200ms, 200ms}, [&] { calls.record(); });
        timer.mark_edit();
        timer.mark_camera();
    }
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(calls.taken().empty());
}

TEST(QuietTimer, AMovingViewFiresAtMostOncePerCameraSpacing) {
    Calls calls;
    const auto spacing = 200ms;
    {
        QuietTimer timer({5ms, spacing}, [&] { calls.record(); });
        const auto until = Clock::now() + 1s;
        while (Clock::now() < until) {
            timer.mark_camera();
            std::this_thread::sleep_for(10ms);
        }
        // Waits while the timer still exists; after the scope ends a pending call would be dropped
        // and a slow machine could leave the list empty.
        wait_for_calls(calls, 1);
    }
    const std::vector<Clock::time_point> times = calls.taken();
    ASSERT_FALSE(times.empty());
    // Starts at 1 to compare neighbours; a single call has nothing to compare and passes.
    for (size_t call = 1; call < times.size(); ++call) {
        EXPECT_GE(times[call] - times[call - 1], spacing) << "call " << call;
    }
}

TEST(QuietTimer, AnEditIsNotHeldBackByTheCameraSpacing) {
    Calls calls;
    // The camera mark fires first and starts the 10 s spacing. No other camera mark follows, so
    // the second call can come only from the edit, after its own 20 ms interval.
    QuietTimer timer({20ms, 10s}, [&] { calls.record(); });
    timer.mark_camera();
    ASSERT_EQ(wait_for_calls(calls, 1).size(), 1u);
    timer.mark_edit();
    EXPECT_EQ(wait_for_calls(calls, 2).size(), 2u);
}

} // namespace
