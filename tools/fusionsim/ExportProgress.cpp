/*
 * Shows the growth of an export's output file from a background thread while the caller works. The
 * constructor starts the thread only for a terminal, and the destructor ends it through done_,
 * which mutex_ guards, then joins it. The condition variable cuts the thread's waits short, so
 * destruction needn't sit out an interval.
 */
#include "ExportProgress.h"

#include "platform/terminal.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

ExportProgress::ExportProgress(std::string output, uint64_t triangles)
    : output_(std::move(output)), triangles_(triangles) {
    if (platform::is_terminal(stderr))
        reporter_ = std::thread([this] { report(); });
}

ExportProgress::~ExportProgress() {
    if (!reporter_.joinable())
        return;
    {
        // Setting the flag under the lock keeps the notification from slipping between the
        // reporter's check of done_ and its wait.
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    wake_.notify_one();
    reporter_.join();
}

void ExportProgress::report() {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    bool shown = false;
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, milliseconds(500), [this] { return done_; });
    while (!done_) {
        std::error_code error;
        // A file that doesn't exist yet sets the error code instead of throwing, and shows as 0.0
        // MB.
        const auto bytes = std::filesystem::file_size(output_, error);
        const double seconds = duration<double>(steady_clock::now() - start).count();
        // Until the tree is built the file holds only its header: the conversion is running.
        std::fprintf(stderr, "\rexporting %llu triangles: %.1f MB written, %.1f s ",
                     static_cast<unsigned long long>(triangles_),
                     error ? 0.0 : static_cast<double>(bytes) / 1e6, seconds);
        std::fflush(stderr);
        shown = true;
        wake_.wait_for(lock, milliseconds(200), [this] { return done_; });
    }
    if (shown)
        std::fprintf(stderr, "\r\033[K");
}
