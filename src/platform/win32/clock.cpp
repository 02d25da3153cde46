// Win32 clock: local time of day, the tick counter and sleeping.
#include "platform/clock.h"

#include "platform/unicode.h"
#include "platform/win32/windows_api.h"

namespace platform {

std::optional<std::string> local_time_of_day() {
    wchar_t text[200];
    if (::GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, nullptr, L"HH':'mm':'ss", text, 200) == 0) {
        return std::nullopt;
    }
    return utf16_to_utf8(text);
}

uint32_t tick_count_ms() {
    // The count wraps to 0 after about 49.7 days, so intervals need unsigned subtraction.
    return uint32_t(::GetTickCount());
}

void sleep_ms(uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

} // namespace platform
