#include "platform/process.h"

#include "platform/win32/windows_api.h"
#include "platform/win32/windows_error.h"

namespace platform {

Status start_detached_process(const std::wstring& path) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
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

bool process_exists(int64_t process_id) {
    if (process_id <= 0 || process_id > int64_t(MAXDWORD))
        return false;
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(process_id));
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // A process that ended lives on as an object while someone still holds a handle to it.
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

} // namespace platform
