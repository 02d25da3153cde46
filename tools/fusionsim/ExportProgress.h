// A progress line on standard error while an export runs, when standard error is a terminal.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

/// From construction to destruction, every 200 ms after the first half second, rewrites one line
/// with the time so far and what the output file holds; clears it at the end. Quick exports and
/// redirected standard error show nothing.
class ExportProgress {
public:
    ExportProgress(std::string output, uint64_t triangles);
    ~ExportProgress();
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

private:
    void report();

    const std::string output_;
    const uint64_t triangles_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread reporter_;
};
