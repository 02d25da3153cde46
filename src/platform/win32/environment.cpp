// Win32 environment variables, set for this process and the programs it starts.
#include "platform/environment.h"

#include "platform/unicode.h"
#include "platform/win32/windows_api.h"

#include <cstdlib>

namespace platform {

bool set_environment_variable(const std::string& name, const std::string& value) {
    // _wputenv_s updates the C runtime's copy and the process environment block together.
    return ::_wputenv_s(utf8_to_utf16(name).c_str(), utf8_to_utf16(value).c_str()) == 0;
}

std::optional<std::string> environment_variable(const std::string& name) {
    const std::wstring wide_name = utf8_to_utf16(name);
    std::wstring value(64, L'\0');
    for (;;) {
        // A length of 0 means either an empty value or a missing one, and only the last error
        // tells them apart. It is cleared first so that an older code cannot decide.
        SetLastError(ERROR_SUCCESS);
        const DWORD length = ::GetEnvironmentVariableW(wide_name.c_str(), value.data(),
                                                       static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
                return std::nullopt;
            }
            return std::string();
        }
        // On success the length leaves out the terminating zero, but for a short buffer it
        // includes it: a value of 64 characters first gives 65, and the second round with 65 units
        // fits.
        if (length < value.size()) {
            value.resize(length);
            return utf16_to_utf8(value);
        }
        value.resize(length);
    }
}

} // namespace platform
