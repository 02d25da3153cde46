// The started process's handle and its watch for an early exit, shared by both backends.
#include "platform/process.h"

#include <utility>

namespace platform {

StartedProcess::StartedProcess(StartedProcess&& other) noexcept
    : watcher_(std::exchange(other.watcher_, 0)), channel_(std::exchange(other.channel_, -1)),
      exit_code_(other.exit_code_) {}

StartedProcess& StartedProcess::operator=(StartedProcess&& other) noexcept {
    if (this != &other) {
        stop_watching();
        watcher_ = std::exchange(other.watcher_, 0);
        channel_ = std::exchange(other.channel_, -1);
        exit_code_ = other.exit_code_;
    }
    return *this;
}

StartedProcess::~StartedProcess() {
    stop_watching();
}

} // namespace platform
