// Starting other programs and naming our own process.
#pragma once

#include "platform/result.h"

#include <cstdint>
#include <string>

namespace platform {

/// Starts the executable at `path` without arguments or inherited handles, in our environment and
/// current directory, and returns at once: nothing waits for or watches the new process, and it
/// leaves no zombie behind. Fails with the system's reason when the process was not created.
Status start_detached_process(const std::wstring& path);

int64_t current_process_id();

/// False only when no process of that identifier runs; true also for one we may not look at.
bool process_exists(int64_t process_id);

} // namespace platform
