// The floor both benchmarks measure against: writing the same number of bytes with one fwrite.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace nimbrel_bench {

inline double seconds_of(const auto& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The fastest of five fwrites of `bytes` bytes, each to a new file in `folder`.
inline double write_floor(const std::filesystem::path& folder, size_t bytes) {
    namespace fs = std::filesystem;
    const std::vector<char> text(bytes, 'x');
    double fastest = 1e9;
    for (int i = 0; i < 5; ++i) {
        const fs::path path = folder / ("nimbrel-floor-" + std::to_string(i) + ".nbs");
        fastest = std::min(fastest, seconds_of([&] {
                               std::FILE* file = std::fopen(path.string().c_str(), "wb");
                               std::fwrite(text.data(), 1, text.size(), file);
                               std::fclose(file);
                           }));
        fs::remove(path);
    }
    return fastest;
}

} // namespace nimbrel_bench
