// Local time of day, the millisecond tick counter and sleeping.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

/// The local time of day as "HH:mm:ss" (24 hours) in the user's default locale; nullopt when the
/// system cannot format it.
std::optional<std::string> local_time_of_day();

/// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t tick_count_ms();

void sleep_ms(uint32_t milliseconds);

} // namespace platform
