// A log line's parts: level names, the source file's name and the time stamp in milliseconds.
#include "log/Log.h"

#include "platform/clock.h"

#include <cstdio>

namespace logging {

const char* level_name(LogLevel level) {
    static const char* const names[] = {"ERROR",  "WARNING", "INFO",   "DEBUG", "DEBUG1",
                                        "DEBUG2", "DEBUG3",  "DEBUG4", "NONE"};
    // Indexed by enumerator, so the names must keep LogLevel's order.
    return names[int(level)];
}

const char* source_file_name(const char* path) {
    const char* name = path;
    for (const char* c = path; *c; ++c) {
        if (*c == '/' || *c == '\\') {
            name = c + 1;
        }
    }
    return name;
}

std::string format_time_stamp(const std::string& time_of_day, uint32_t first_tick,
                              uint32_t now_tick) {
    char fraction[8];
    // Unsigned subtraction survives a counter wrap: from 4294967290 to 10 is 16, giving ".016".
    std::snprintf(fraction, sizeof fraction, ".%03ld", long((now_tick - first_tick) % 1000u));
    return time_of_day + fraction;
}

std::string NowTime() {
    auto time_of_day = platform::local_time_of_day();
    if (!time_of_day) {
        return "Error in NowTime()";
    }
    static const uint32_t first_tick = platform::tick_count_ms();
    return format_time_stamp(*time_of_day, first_tick, platform::tick_count_ms());
}

} // namespace logging
