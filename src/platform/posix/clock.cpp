// POSIX clock: local time of day, a monotonic millisecond tick and sleeping.
#include "platform/clock.h"

#include <time.h>

#include <cerrno>

namespace platform {

std::optional<std::string> local_time_of_day() {
    timespec now = {};
    tm local = {};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0 || !::localtime_r(&now.tv_sec, &local)) {
        return std::nullopt;
    }
    char text[200];
    if (::strftime(text, sizeof text, "%H:%M:%S", &local) == 0) {
        return std::nullopt;
    }
    return std::string(text);
}

uint32_t tick_count_ms() {
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // The 64-bit sum is cut to 32 bits, so the count wraps to 0 after about 49.7 days; the
    // unsigned difference of two ticks stays right across one wrap.
    return uint32_t(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}

void sleep_ms(uint32_t milliseconds) {
    timespec rest = {time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    // After a signal, nanosleep has written the unslept time to `rest`, so the next round waits
    // just for what is left.
    while (::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

} // namespace platform
