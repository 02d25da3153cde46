// The machine a figure was measured on: every bench prints its load beside its cores.
#pragma once

#include <fstream>
#include <string>

namespace nimbrel_bench {

/// The one-minute load average as text; "unknown" where the system does not tell.
inline std::string load_average() {
    std::ifstream file("/proc/loadavg");
    double one_minute = 0;
    return file >> one_minute ? std::to_string(one_minute).substr(0, 5) : "unknown";
}

} // namespace nimbrel_bench
