// One log line per statement: collected by a short-lived message object, written when it dies.
#pragma once

#include "log/Output2FILE.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace logging {

enum class LogLevel { Error, Warning, Info, Debug, Debug1, Debug2, Debug3, Debug4, None };

/// Messages above this level are dropped; fixed for the life of the process.
inline constexpr LogLevel reportingLevel = LogLevel::Debug4;

/// The printed name of `level`.
const char* level_name(LogLevel level);

/// The part of a source path after its last separator of either kind.
const char* source_file_name(const char* path);

/// The time stamp of a line: the local time of day and the milliseconds since the process's first
/// time stamp, modulo 1000; "Error in NowTime()" when the time cannot be formatted.
std::string NowTime();

/// `time_of_day`, "." and the milliseconds from `first_tick` to `now_tick` modulo 1000 as three
/// digits; the tick counter may wrap in between.
std::string format_time_stamp(const std::string& time_of_day, uint32_t first_tick,
                              uint32_t now_tick);

template <typename OutputPolicy> class Log {
public:
    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    virtual ~Log();

    /// Writes the line's prefix and returns the stream that takes the message.
    std::ostringstream& header(LogLevel level, const char* file, int line);

private:
    std::ostringstream os_;
};

template <typename OutputPolicy>
std::ostringstream& Log<OutputPolicy>::header(LogLevel level, const char* file, int line) {
    os_ << source_file_name(file) << ':' << line << " - " << NowTime() << ' ' << level_name(level)
        << ":  ";
    return os_;
}

template <typename OutputPolicy> Log<OutputPolicy>::~Log() {
    os_ << std::endl;
    OutputPolicy::write(os_.str());
}

class FILELog : public Log<Output2FILE> {};

} // namespace logging

/// Streams one line into the log, as in SCENEAPI_LOG(logging::LogLevel::Debug4) << "x: " << x;
/// nothing is built or written when the level is above the reporting level or the log file is not
/// available.
#define SCENEAPI_LOG(level)                                                                        \
    if (int(level) > int(::logging::reportingLevel) || !::logging::Output2FILE::logFile()) {       \
    } else                                                                                         \
        ::logging::FILELog().header(level, __FILE__, __LINE__)
