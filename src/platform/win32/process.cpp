#include "platform/process.h"

#include "platform/win32/windows_api.h"

namespace platform {

bool start_detached_process(const std::wstring& path) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
        return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

int64_t current_process_id() {
    return int64_t(::GetCurrentProcessId());
}

} // namespace platform
