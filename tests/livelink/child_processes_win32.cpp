// A started program whose process or thread handle stays open keeps its kernel objects alive.
#include "livelink/child_processes.h"

#include "platform/win32/windows_api.h"

#include <algorithm>

namespace nimbrel_test {

namespace {

// Handle values are multiples of 4; a test process holds far fewer than this.
constexpr uintptr_t highest_probed_handle = 1 << 14;

/// The system's handle count is not available everywhere, so valid handles are probed one by one.
std::vector<uintptr_t> open_handles() {
    std::vector<uintptr_t> handles;
    DWORD flags = 0;
    for (uintptr_t value = 4; value <= highest_probed_handle; value += 4) {
        if (::GetHandleInformation(HANDLE(value), &flags)) {
            handles.push_back(value);
        }
    }
    return handles;
}

bool is_process_or_thread(uintptr_t value) {
    return ::GetProcessId(HANDLE(value)) != 0 || ::GetThreadId(HANDLE(value)) != 0;
}

} // namespace

ChildProcessWatch::ChildProcessWatch() : handles_before_(open_handles()) {}

bool ChildProcessWatch::left_nothing_behind() const {
    for (uintptr_t value : open_handles()) {
        if (!std::binary_search(handles_before_.begin(), handles_before_.end(), value) &&
            is_process_or_thread(value)) {
            return false;
        }
    }
    return true;
}

} // namespace nimbrel_test
