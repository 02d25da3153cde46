// Win32 error codes in the system's own words, as UTF-8.
#include "platform/win32/windows_error.h"

#include "platform/unicode.h"
#include "platform/win32/windows_api.h"

#include <cerrno>

namespace platform {

// Turns Win32 error codes into readable text or into the nearest errno value.
std::string windows_error_text(uint32_t code) {
    wchar_t* text = nullptr;
    // The system allocates the buffer, hence the LocalFree after the copy. Inserts are ignored
    // because no arguments are passed for placeholders such as %1.
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                        FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    if (length == 0 || !text) {
        return "error " + std::to_string(code);
    }
    std::wstring message(text, length);
    ::LocalFree(text);
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
        message.pop_back();
    }
    return utf16_to_utf8(message);
}

int errno_from_windows(uint32_t code) {
    switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    // Codes not listed, such as ERROR_SHARING_VIOLATION, are reported as a denied access.
    default:
        return EACCES;
    }
}

} // namespace platform
