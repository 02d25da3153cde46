// Win32 program start: CreateProcessW on the null device's streams, watched for an early exit.
#include "platform/process.h"

#include "platform/unicode.h"
#include "platform/win32/windows_api.h"
#include "platform/win32/windows_error.h"

namespace platform {

Result<StartedProcess> StartedProcess::start(const std::wstring& path) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION created = {};
    // No handle of ours is inherited, so no pipe around us waits for the program.
    if (!::CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &created)) {
        return Failure{utf16_to_utf8(path) + ": " + windows_error_text(::GetLastError())};
    }
    ::CloseHandle(created.hThread);
    StartedProcess process;
    process.watcher_ = int64_t(reinterpret_cast<intptr_t>(created.hProcess));
    return process;
}

std::optional<int> StartedProcess::exit_code() {
    if (exit_code_ || watcher_ == 0) {
        return exit_code_;
    }
    const HANDLE process = reinterpret_cast<HANDLE>(intptr_t(watcher_));
    DWORD code = 0;
    if (::WaitForSingleObject(process, 0) == WAIT_OBJECT_0 &&
        ::GetExitCodeProcess(process, &code)) {
        exit_code_ = int(code);
    }
    return exit_code_;
}

void StartedProcess::stop_watching() {
    if (watcher_ != 0) {
        ::CloseHandle(reinterpret_cast<HANDLE>(intptr_t(watcher_)));
    }
    watcher_ = 0;
}

int64_t current_process_id() {
    return int64_t(::GetCurrentProcessId());
}

bool process_exists(int64_t process_id) {
    if (process_id <= 0 || process_id > int64_t(MAXDWORD)) {
        return false;
    }
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(process_id));
    if (!process) {
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD code = 0;
    // A process that ended lives on as an object while someone still holds a handle to it.
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

} // namespace platform
