#include "platform/environment.h"

#include "platform/unicode.h"

#include <cstdlib>

namespace platform {

bool set_environment_variable(const std::string& name, const std::string& value) {
    // _wputenv_s updates the C runtime's copy and the process environment block together.
    return ::_wputenv_s(utf8_to_utf16(name).c_str(), utf8_to_utf16(value).c_str()) == 0;
}

} // namespace platform
