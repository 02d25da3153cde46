/*
 * Starts a program without keeping hold of it, and gives this process's id.
 */
#include "platform/process.h"

#include "platform/win32/windows_api.h"
#include "platform/win32/windows_error.h"

namespace platform {

Status start_detached_process(const std::wstring& path) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // The path is passed as the application name, not as a command line, so spaces in it need no
    // quotes. Closing both returned handles does not end the new process.
    if (!::CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
        return Failure{windows_error_text(::GetLastError())};
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return {};
}

int64_t current_process_id() {
    return int64_t(::GetCurrentProcessId());
}

} // namespace platform
